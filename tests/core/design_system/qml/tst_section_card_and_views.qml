import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 500
    height: 700

    Component {
        id: cardComponent
        SectionCard {
            width: 400
            title: "Theme"
            icon: "brightness_6"
            Rectangle { objectName: "content"; height: 30; color: "red" }
        }
    }

    Component {
        id: trailingComponent
        Text { objectName: "trailingText"; text: "x" }
    }

    Component {
        id: errorComponent
        ErrorView { anchors.fill: parent; message: "timeout" }
    }
    Component {
        id: emptyComponent
        EmptyView { anchors.fill: parent; icon: "event_busy"; title: "Nothing here" }
    }
    Component {
        id: loadingComponent
        LoadingView { anchors.fill: parent }
    }

    SignalSpy { id: retrySpy; signalName: "retry" }

    TestCase {
        name: "SectionCardAndStateViews"
        when: windowShown

        function cleanup() { Localization.language = "fa" }

        function visibleNamed(item, name) {
            // The title that is shown (each layout has its own).
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name && child.visible) return child
                const found = visibleNamed(child, name)
                if (found) return found
            }
            return null
        }

        function test_titleAloneWithoutSubtitleAndTrailing() {
            const card = createTemporaryObject(cardComponent, root, { tintedHeader: true })
            const title = visibleNamed(card, "sectionCardTitle")
            compare(title.text, "Theme")
            compare(title.font.weight, Font.Bold)
            compare(visibleNamed(card, "sectionCardSubtitle"), null)
            compare(visibleNamed(card, "sectionCardTrailing"), null)
        }

        function test_subtitleStyleAndTrailing() {
            const card = createTemporaryObject(cardComponent, root, {
                tintedHeader: true, subtitle: "hint", subtitleStyle: Theme.text.settingsHint,
                trailing: trailingComponent })
            const subtitle = visibleNamed(card, "sectionCardSubtitle")
            compare(subtitle.text, "hint")
            compare(subtitle.font.pixelSize, Theme.text.bodySmall.font.pixelSize - 1)
            compare(subtitle.color, Theme.colors.onSurfaceVariant)
            verify(visibleNamed(card, "trailingText"))
        }

        function test_compactHeaderOnlyShrinksTheTintedBand() {
            const plain = createTemporaryObject(cardComponent, root)
            const plainCompact = createTemporaryObject(cardComponent, root, { compactHeader: true })
            compare(plainCompact.implicitHeight, plain.implicitHeight)

            const tinted = createTemporaryObject(cardComponent, root, { tintedHeader: true })
            const compact = createTemporaryObject(cardComponent, root, { tintedHeader: true, compactHeader: true })
            compare(findChild(tinted, "sectionCardIconTile").width, 40)
            compare(findChild(compact, "sectionCardIconTile").width, 36)
            verify(compact.implicitHeight < tinted.implicitHeight)
        }

        function test_contentIsStretchedAndMirrored() {
            const card = createTemporaryObject(cardComponent, root, { tintedHeader: true })
            const content = findChild(card, "content")
            compare(content.width, 400 - 32)
            const tile = findChild(card, "sectionCardIconTile")
            verify(tile.mapToItem(card, 0, 0).x < 200)
            card.LayoutMirroring.enabled = true
            card.LayoutMirroring.childrenInherit = true
            tryVerify(function () { return tile.mapToItem(card, 0, 0).x > 200 })
        }

        function test_errorViewRetries() {
            Localization.language = "en"
            const view = createTemporaryObject(errorComponent, root)
            compare(findChild(view, "messageTitle").text, "Couldn't load the information")
            compare(findChild(view, "messageText").text, "timeout")
            retrySpy.target = view
            retrySpy.clear()
            const button = findChild(view, "errorRetryButton")
            verify(button)
            compare(button.text, "Try again")
            mouseClick(button)
            compare(retrySpy.count, 1)
            Localization.language = "fa"
            compare(findChild(view, "messageTitle").text, "دریافت اطلاعات ممکن نشد")
        }

        function test_emptyViewHasNoAction() {
            const view = createTemporaryObject(emptyComponent, root)
            compare(findChild(view, "messageTitle").text, "Nothing here")
            verify(!findChild(view, "messageText").visible)
            verify(!findChild(view, "messageAction").visible)
        }

        function test_loadingIsAnnounced() {
            Localization.language = "ar"
            const view = createTemporaryObject(loadingComponent, root)
            compare(findChild(view, "loadingLiveRegion").Accessible.name, "جارٍ التحميل…")
            verify(findChild(view, "loadingIndicator").running)
        }
    }
}
