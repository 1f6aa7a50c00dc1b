import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 900

    Component {
        id: sectionComponent
        Item {
            anchors.fill: parent
            property alias section: section
            PrayerTimeZoneSection { id: section; width: parent.width }
        }
    }

    TestCase {
        name: "PrayerZonePicker"
        when: windowShown

        property var holder: null
        property var section: null

        function init() {
            prayerProbe.reset()
            holder = createTemporaryObject(sectionComponent, root)
            section = holder.section
            waitForRendering(holder)
        }
        function cleanup() {
            if (section && section.picker.visible) section.picker.close()
            prayerProbe.reset()
        }

        function named(name) {
            const item = findChild(section, name)
            verify(item, name)
            return item
        }
        function openPicker() {
            mouseClick(named("prayerZoneRow"))
            tryCompare(section.picker, "opened", true)
            tryVerify(() => section.picker.zones !== null)
            waitForRendering(section.picker.contentItem)
            return section.picker.zones
        }

        function test_automaticCardShowsTheDeviceZone() {
            compare(named("prayerZoneRow").title, "Automatic (device time zone)")
            compare(named("prayerZoneRowSubtitle").text, "Tehran · \u2066UTC+03:30\u2069")
            compare(named("prayerZoneRow").icon, "smartphone")
            prayerProbe.setTimeZone("America/New_York")
            tryCompare(named("prayerZoneRow"), "title", "America/New York")
            compare(named("prayerZoneRowSubtitle").text, "UTC-05:00")
            compare(named("prayerZoneRow").icon, "schedule")
        }

        function test_listStartsWithTehranThenSortedIds() {
            const zones = openPicker()
            const ids = zones.shownIds()
            compare(ids[0], "Asia/Tehran")
            compare(ids.length, zones.totalCount)
            const rest = ids.slice(1)
            const sorted = rest.slice().sort((a, b) => a < b ? -1 : a > b ? 1 : 0)
            compare(rest, sorted)
            compare(rest.indexOf("Asia/Tehran"), -1)
        }

        // The automatic row heads the list: in view when the sheet opens, in
        // each language, and again after a search.
        function test_automaticRowIsInViewOnOpening_data() {
            return [{ tag: "en", language: "en" }, { tag: "fa", language: "fa" }, { tag: "ar", language: "ar" }]
        }
        function test_automaticRowIsInViewOnOpening(data) {
            prayerProbe.setLanguage(data.language)
            openPicker()
            const list = section.picker.listView
            const inView = () => {
                const row = list.headerItem ? findChild(list.headerItem, "prayerZoneAutomatic") : null
                if (!row) return false
                const top = row.mapToItem(list, 0, 0).y
                return top >= 0 && top + row.height <= list.height
            }
            waitForRendering(list)
            verify(inView())
            // Both subtitles start where the titles do.
            const start = data.language === "en" ? Text.AlignLeft : Text.AlignRight
            const automatic = findChild(list.headerItem, "prayerZoneAutomatic")
            compare(findChild(automatic, "zoneRowSubtitle").effectiveHorizontalAlignment, start)
            tryVerify(() => findChild(list, "prayerZone_Asia/Tehran") !== null)
            compare(findChild(findChild(list, "prayerZone_Asia/Tehran"), "zoneRowSubtitle").effectiveHorizontalAlignment,
                    start)

            findChild(section.picker.contentItem, "prayerZoneSearch").text = "asia"
            tryVerify(inView)
            findChild(section.picker.contentItem, "prayerZoneSearch").text = ""
            tryVerify(inView)
        }

        function test_searches_data() {
            return [
                { tag: "new york", language: "en", query: "new york", has: "America/New_York", all: false },
                { tag: "+05:45", language: "en", query: "+05:45", has: "Asia/Kathmandu", all: false },
                { tag: "spaced TEHRAN", language: "en", query: " TEHRAN ", has: "Asia/Tehran", all: false },
                { tag: "Persian name", language: "fa", query: "تهران", has: "Asia/Tehran", all: false },
            ]
        }

        function test_searches(data) {
            prayerProbe.setLanguage(data.language)
            const zones = openPicker()
            const field = findChild(section.picker.contentItem, "prayerZoneSearch")
            verify(field)
            field.text = data.query
            const ids = zones.shownIds()
            verify(ids.indexOf(data.has) >= 0, ids.join(","))
            verify(ids.length < 10, ids.join(","))
            if (data.query === "+05:45") {
                for (let i = 0; i < zones.rowCount(); ++i) {
                    compare(zones.data(zones.index(i, 0), 259), "UTC+05:45")
                }
            }
            verify(!zones.empty)
            verify(!findChild(section.picker.contentItem, "prayerZoneNone").visible)
        }

        function test_noMatchKeepsTheAutomaticRow() {
            const zones = openPicker()
            findChild(section.picker.contentItem, "prayerZoneSearch").text = "no such zone"
            verify(zones.empty)
            tryCompare(findChild(section.picker.contentItem, "prayerZoneNone"), "visible", true)
            verify(findChild(section.picker.contentItem, "prayerZoneAutomatic").visible)
        }

        function test_pickingStoresAndAutomaticClears() {
            openPicker()
            findChild(section.picker.contentItem, "prayerZoneSearch").text = "kathmandu"
            const list = section.picker.listView
            waitForRendering(list)
            tryVerify(() => findChild(list, "prayerZone_Asia/Kathmandu") !== null)
            mouseClick(findChild(list, "prayerZone_Asia/Kathmandu"))
            tryCompare(section.picker, "visible", false)
            compare(prayerProbe.timeZone(), "Asia/Kathmandu")

            openPicker()
            // The row of the list shown now (the last sheet's is going away).
            findChild(section.picker.listView.headerItem, "prayerZoneAutomatic").clicked()
            tryCompare(section.picker, "visible", false)
            compare(prayerProbe.timeZone(), "")
        }

        function test_closingWithoutAPickStoresNothing() {
            prayerProbe.setTimeZone("Europe/Paris")
            openPicker()
            section.picker.close()
            tryCompare(section.picker, "visible", false)
            compare(prayerProbe.timeZone(), "Europe/Paris")
        }
    }
}
