import QtQuick
import QtTest
import Orvanta

// The toast registration of a fresh host (this file has its own scope).
Item {
    width: 800
    height: 600

    AdhanScreen {
        anchors.fill: parent
    }

    TestCase {
        name: "AdhanToastRegistration"
        when: windowShown

        function test_a_refused_registration_is_reported_and_tried_again_by_the_next_adhan() {
            adhanDriver.refuseToasts(true)
            adhanDriver.playTest("Fajr", "", true)
            tryCompare(AdhanPlaybackHost, "active", true)
            tryVerify(function () { return adhanDriver.failureNames().indexOf("windows.adhan_notification") >= 0 })
            compare(adhanDriver.toastCount(), 0)
            compare(adhanDriver.registrations(), 1)

            adhanDriver.refuseToasts(false)
            adhanDriver.hostAdvance(60000)
            adhanDriver.playTest("Dhuhr", "", true)
            tryVerify(function () { return adhanDriver.toastCount() === 1 })
            compare(adhanDriver.toastTitle(0), "Dhuhr")
            compare(adhanDriver.registrations(), 2)

            // Registered once: later adhans only show.
            adhanDriver.hostAdvance(60000)
            adhanDriver.playTest("Asr", "", true)
            tryVerify(function () { return adhanDriver.toastCount() === 2 })
            compare(adhanDriver.registrations(), 2)
        }
    }
}
