import QtQuick
import QtTest
import Orvanta

// The reciter picker over the real catalogue, downloads and settings state
// (a scripted backend and download store), and the real platform and host
// player for test plays.
Item {
    id: root
    width: 900
    height: 1400

    Component {
        id: pickerComponent
        MuezzinPickerScreen { anchors.fill: parent }
    }

    TestCase {
        name: "MuezzinPicker"
        when: windowShown

        property var screen: null

        // Opens the picker and, unless told otherwise, waits for the server's reciters.
        function open(time, withoutCatalogue) {
            screen = createTemporaryObject(pickerComponent, root, { routeArguments: { time: time } })
            verify(screen)
            if (!withoutCatalogue) {
                // The catalogue refresh runs on virtual time.
                tryVerify(function () {
                    adhanDriver.advance(100)
                    return card("zed-server") !== null
                })
            }
            waitForRendering(screen)
            return screen
        }
        function card(id) { return findChild(screen, "muezzinCard_" + id) }
        function inCard(id, name) { return findChild(card(id), name) }
        function snack() { return findChild(screen, "snackBar") }

        function initTestCase() {
            adhanDriver.addHostClip("adhan_falnor_miras")
            adhanDriver.addHostClip("adhan_dovren_kadal")
        }
        // Every test starts with a reachable server and no downloads.
        function init() {
            adhanDriver.setBackendReachable(true)
            adhanDriver.resetDownloads()
        }
        function cleanup() {
            adhanDriver.stopOnHost()
            tryVerify(function () { return !adhanDriver.platformPlaying() })
        }

        function test_a_server_reciter_downloads_on_tap_and_is_then_selected() {
            open("isha")
            verify(inCard("zed-server", "muezzinDownload").visible)
            verify(!inCard("zed-server", "muezzinDelete").visible)
            compare(findChild(card("zed-server"), "muezzinSelectedMark").visible, false)
            mouseClick(card("zed-server"), 20, 20)
            tryVerify(function () { return adhanDriver.muezzinOf("isha") === "zed-server" })
            verify(adhanDriver.isDownloaded("zed-server"))
            tryVerify(function () { return inCard("zed-server", "muezzinDelete").visible })
            verify(!inCard("zed-server", "muezzinDownload").visible)
            verify(findChild(card("zed-server"), "muezzinSelectedMark").visible)
            // Built-in reciters never offer deletion.
            verify(!inCard("falnor-miras", "muezzinDelete").visible)
        }

        function test_a_failed_download_explains_itself_and_keeps_the_choice() {
            adhanDriver.refuseDownload("kay-server")
            open("asr")
            const before = adhanDriver.muezzinOf("asr")
            mouseClick(inCard("kay-server", "muezzinDownload"))
            tryVerify(function () { return snack().visible })
            compare(snack().text, "Could not reach the server. Check your internet connection and try again.")
            compare(inCard("kay-server", "muezzinStatus").text, snack().text)
            compare(adhanDriver.muezzinOf("asr"), before)
        }

        function test_a_running_download_shows_its_progress_and_ignores_taps() {
            adhanDriver.holdDownload("kay-server")
            open("dhuhr")
            mouseClick(inCard("kay-server", "muezzinDownload"))
            tryVerify(function () { return inCard("kay-server", "muezzinDownloadBar").visible })
            verify(inCard("kay-server", "muezzinDownloadBar").indeterminate)  // a progress of 0
            compare(inCard("kay-server", "muezzinStatus").text, "Downloading 0%")
            verify(!inCard("kay-server", "muezzinDownload").visible)
            const before = adhanDriver.muezzinOf("dhuhr")
            mouseClick(card("kay-server"), 20, 20)
            wait(50)
            compare(adhanDriver.muezzinOf("dhuhr"), before)
        }

        function test_a_reciter_without_a_recording_shows_so_and_ignores_taps() {
            open("maghrib")
            compare(inCard("quiet-one", "muezzinStatus").text, "Not available on the server yet")
            verify(!inCard("quiet-one", "muezzinPlay").visible)
            verify(!inCard("quiet-one", "muezzinDownload").visible)
            mouseClick(card("quiet-one"), 20, 20)
            wait(50)
            verify(adhanDriver.muezzinOf("maghrib") !== "quiet-one")
        }

        // A recording the download store would refuse (not https, no valid
        // digest) is no download that always fails: it is unavailable.
        function test_a_recording_that_cannot_be_downloaded_safely_is_unavailable_data() {
            return [{ tag: "plain http", id: "plain-http" }, { tag: "no digest", id: "no-digest" }]
        }
        function test_a_recording_that_cannot_be_downloaded_safely_is_unavailable(data) {
            open("maghrib")
            compare(inCard(data.id, "muezzinStatus").text, "Not available for download")
            verify(!inCard(data.id, "muezzinDownload").visible)
            verify(!inCard(data.id, "muezzinPlay").visible)
            mouseClick(card(data.id), 20, 20)
            wait(50)
            verify(adhanDriver.muezzinOf("maghrib") !== data.id)
            verify(!adhanDriver.isDownloaded(data.id))
        }

        function test_deleting_a_recording_gives_its_times_the_first_built_in_reciter() {
            adhanDriver.addDownloaded("zed-server")
            adhanDriver.reloadDownloads()
            adhanDriver.setMuezzin("isha", "zed-server")
            adhanDriver.setMuezzin("fajr", "zed-server")
            adhanDriver.setMuezzin("dhuhr", "dovren-kadal")
            open("isha")
            tryVerify(function () { return inCard("zed-server", "muezzinDelete").visible })
            mouseClick(inCard("zed-server", "muezzinDelete"))
            const dialog = findChild(screen, "muezzinDeleteDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.contentItem.text, "Delete the adhan recording of Zed Server?")
            mouseClick(findChild(dialog.footer, "muezzinDeleteConfirm"))
            tryVerify(function () { return !adhanDriver.isDownloaded("zed-server") })
            compare(adhanDriver.muezzinOf("isha"), "falnor-miras")
            compare(adhanDriver.muezzinOf("fajr"), "falnor-miras")
            compare(adhanDriver.muezzinOf("dhuhr"), "dovren-kadal")
        }

        function test_testing_a_reciter_that_is_not_here_says_the_sound_is_missing() {
            open("asr")
            mouseClick(inCard("zed-server", "muezzinPlay"))
            tryVerify(function () { return snack().visible })
            compare(snack().text, "This sound is not on this computer.")
        }

        function test_a_test_play_shows_the_seek_bar_and_seeking_to_half_of_3_20_asks_for_100000_ms() {
            adhanDriver.setClipLength("adhan_falnor_miras", 200000)
            open("fajr")
            mouseClick(inCard("falnor-miras", "muezzinPlay"))
            tryVerify(function () { return adhanDriver.platformPlaying() })
            let bar = null
            tryVerify(function () {
                bar = findChild(card("falnor-miras"), "playbackSeekBar")
                return bar !== null && bar.seek.seekable
            })
            // The card's play button turned into its stop button.
            verify(card("falnor-miras").model.previewing)
            compare(inCard("falnor-miras", "muezzinPlay").contentItem.name, "stop_circle")
            compare(bar.seek.durationMs, 200000)
            compare(findChild(bar, "playbackText").text, "00:00 / 03:20")

            // Polls run every 400 ms of virtual time, none while dragging.
            const reads = bar.seek.reads
            adhanDriver.advance(400)
            tryVerify(function () { return bar.seek.reads === reads + 1 })
            bar.seek.drag(0.5)
            adhanDriver.advance(1200)
            compare(bar.seek.reads, reads + 1)
            compare(bar.seek.fraction, 0.5)
            compare(findChild(bar, "playbackText").text, "01:40 / 03:20")
            bar.seek.release(0.5)
            tryVerify(function () { return adhanDriver.lastSeek() === "100000" })
            tryVerify(function () { return !bar.seek.dragging })

            mouseClick(inCard("falnor-miras", "muezzinPlay"))
            tryVerify(function () { return !adhanDriver.platformPlaying() })
        }

        function test_a_failed_catalogue_offers_try_again() {
            adhanDriver.setBackendReachable(false)
            open("isha", true)
            const notice = findChild(screen, "muezzinCatalogNotice")
            tryVerify(function () {
                adhanDriver.advance(100)
                return notice.visible
            })
            compare(notice.text, "The full list could not be loaded; the built-in recordings are available.")
            adhanDriver.setBackendReachable(true)
            const asked = adhanDriver.catalogRequests()
            mouseClick(findChild(screen, "muezzinRetry"))
            tryVerify(function () { return adhanDriver.catalogRequests() === asked + 1 })
            tryVerify(function () { return !notice.visible })
        }

        function test_the_second_line_shows_length_and_size() {
            open("isha")
            const zed = card("zed-server")
            verify(zed.model.line === "1:00 · 3.2 MB")
        }
    }
}
