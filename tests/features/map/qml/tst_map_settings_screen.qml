import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 800

    Component {
        id: screenComponent
        MapSettingsScreen { anchors.fill: parent }
    }

    TestCase {
        name: "MapSettingsScreen"
        when: windowShown

        property var screen: null

        function init() {
            mapProbe.storeLimits(30, 300)
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
        }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function test_sizeChoicesListTheCurrentValue_data() {
            return [
                { tag: "offered", mb: 300, values: [50, 100, 200, 300, 500, 750] },
                { tag: "restored", mb: 400, values: [50, 100, 200, 300, 400, 500, 750] },
            ]
        }

        function test_sizeChoicesListTheCurrentValue(data) {
            mapProbe.storeLimits(30, data.mb)
            tryCompare(findChild(named("mapCacheSize"), "mapCacheSizeBox"), "currentIndex", data.values.indexOf(data.mb))
            compare(findChild(named("mapCacheSize"), "mapCacheSizeBox").model, data.values)
        }

        function test_choosingASizeStoresBothLimits() {
            const box = findChild(named("mapCacheSize"), "mapCacheSizeBox")
            box.activated(0)  // 50 MB
            tryVerify(() => mapProbe.stored("settings.map.localCacheMb") === 50, 3000)
            compare(mapProbe.stored("settings.map.localRetentionDays"), 30)
            tryCompare(box, "displayText", Localization.texts.mapCacheMb(50))
        }

        function test_clearTwiceClearsOnceAndSaysSo() {
            const before = mapProbe.cacheGeneration()
            const button = named("mapCacheClear")
            mouseClick(button)
            mouseClick(button)
            tryVerify(() => button.enabled, 3000)
            compare(mapProbe.cacheGeneration(), before + 1)
            const snack = findChild(screen, "snackBar")
            verify(snack.visible)
            compare(snack.text, Localization.texts.text("mapSettingsCleared"))
        }

        function test_aFailedWriteSaysSoAndKeepsTheShownValue() {
            mapProbe.failWrites(true)
            findChild(named("mapCacheRetention"), "mapCacheRetentionBox").activated(0)  // 7 days
            const snack = findChild(screen, "snackBar")
            tryVerify(() => snack.visible, 3000)
            mapProbe.failWrites(false)
            compare(snack.text, Localization.texts.text("mapSettingsSaveFailed"))
            compare(findChild(named("mapCacheRetention"), "mapCacheRetentionBox").displayText,
                    Localization.texts.mapCacheDays(30))
        }
    }
}
