import QtQuick
import QtTest
import Orvanta

// The small shared pieces of the prayer settings screens: weekday chips, the
// hour row and the reciter avatar.
Item {
    id: root
    width: 600
    height: 400

    Component {
        id: chipsComponent
        PlaybackWeekdayChips { width: 600 }
    }
    Component {
        id: hourRowComponent
        HourRangeRow { objectName: "row"; width: 500; label: "From"; value: "07:00" }
    }
    Component {
        id: avatarComponent
        MuezzinAvatar { radius: 28; initial: "ف" }
    }

    TestCase {
        name: "PrayerSettingPieces"
        when: windowShown

        function cleanup() {
            prayerProbe.reset()
            Theme.textScale = 1.0
        }

        function test_chipsRunFromSaturdayAndHandOverANewSet() {
            const given = [5, 6]
            const chips = createTemporaryObject(chipsComponent, root, { days: given })
            waitForRendering(chips)
            // Saturday first, Friday last, whatever the language.
            const order = [6, 7, 1, 2, 3, 4, 5].map((d) => findChild(chips, "playbackDay_" + d).x)
            for (let i = 1; i < order.length; ++i) verify(order[i] > order[i - 1], order.join(","))
            verify(findChild(chips, "playbackDay_5").selected)
            verify(!findChild(chips, "playbackDay_1").selected)

            const handed = []
            chips.changed.connect((days) => handed.push(days))
            mouseClick(findChild(chips, "playbackDay_5"))
            mouseClick(findChild(chips, "playbackDay_1"))
            compare(handed.length, 2)
            compare(handed[0], [6])
            compare(handed[1].slice().sort(), [1, 5, 6])
            compare(given, [5, 6])
            compare(chips.days, [5, 6])
        }

        function test_chipsCanClearEveryDay() {
            const chips = createTemporaryObject(chipsComponent, root, { days: [3] })
            let last = null
            chips.changed.connect((days) => { last = days })
            mouseClick(findChild(chips, "playbackDay_3"))
            compare(last, [])
        }

        function test_hourValueBoxFollowsTheTextScaleWithinItsBounds_data() {
            return [
                { tag: "0.8", scale: 0.8, width: 72 },
                { tag: "1.25", scale: 1.25, width: 90 },
                { tag: "2.0", scale: 2.0, width: 115.2 },
            ]
        }
        function test_hourValueBoxFollowsTheTextScaleWithinItsBounds(data) {
            Theme.textScale = data.scale
            const row = createTemporaryObject(hourRowComponent, root)
            waitForRendering(row)
            fuzzyCompare(findChild(row, "rowValue").width, data.width, 0.01)
        }

        function test_aMoveNotOfferedDisablesItsButton() {
            const row = createTemporaryObject(hourRowComponent, root, { moreEnabled: false })
            let more = 0
            let less = 0
            row.more.connect(() => ++more)
            row.less.connect(() => ++less)
            verify(!findChild(row, "rowMore").enabled)
            verify(findChild(row, "rowLess").enabled)
            mouseClick(findChild(row, "rowMore"))
            mouseClick(findChild(row, "rowLess"))
            compare(more, 0)
            compare(less, 1)
        }

        function test_avatarKeepsItsInitialWhenThePhotoFails() {
            const avatar = createTemporaryObject(avatarComponent, root,
                                                 { photo: Qt.resolvedUrl("no_such_photo.png") })
            waitForRendering(avatar)
            wait(50)
            verify(!avatar.showsPhoto)
            verify(findChild(avatar, "muezzinAvatarInitial").visible)
            compare(findChild(avatar, "muezzinAvatarInitial").text, "ف")
        }

        function test_avatarCutsThePhotoToItsCircle() {
            // An opaque photo: its corners are (242, 239, 233).
            const photo = Qt.resolvedUrl("../../../fixtures/render/independent/area@1x.png")
            const avatar = createTemporaryObject(avatarComponent, root, { photo: photo })
            tryVerify(() => avatar.showsPhoto)
            waitForRendering(avatar)
            const image = grabImage(avatar)
            const photoCorner = Qt.rgba(242 / 255, 239 / 255, 233 / 255, 1)
            verify(!Qt.colorEqual(image.pixel(1, 1), photoCorner), String(image.pixel(1, 1)))
            // The middle shows the photo, not the plain circle.
            verify(!Qt.colorEqual(image.pixel(28, 28), Theme.colors.primaryContainer), String(image.pixel(28, 28)))
        }
    }
}
