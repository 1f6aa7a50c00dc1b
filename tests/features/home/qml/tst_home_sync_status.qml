import QtQuick
import QtTest
import Orvanta

// The occasions sync line, from a first start without any saved feed.
Item {
    id: root
    width: 800
    height: 1600

    Component {
        id: screenComponent
        DashboardScreen { width: 800; height: 1600 }
    }

    TestCase {
        name: "OccasionSyncStatus"
        when: windowShown

        function test_failuresWithAndWithoutASavedFeed() {
            Localization.language = "en"
            const screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
            const line = findChild(screen, "occasionSyncStatus")
            const text = findChild(screen, "occasionSyncText")
            const retry = findChild(screen, "occasionSyncRetry")
            verify(line && text && retry)

            homeDriver.answer(500)
            homeDriver.refresh(true)
            tryVerify(() => homeDriver.status() === "failed", 20000)
            verify(!homeDriver.hasFeed())
            tryCompare(text, "text", "Couldn't load occasions.")
            verify(line.visible && retry.visible)

            homeDriver.answer(200, "[]")
            mouseClick(retry)
            tryVerify(() => homeDriver.status() === "updated", 20000)
            tryVerify(() => !line.visible)

            homeDriver.answer(500)
            homeDriver.refresh(true)
            tryVerify(() => homeDriver.status() === "failed", 20000)
            tryCompare(text, "text", "Couldn't update occasions; showing the saved copy.")
            verify(retry.visible)
        }
    }
}
