import QtQuick
import QtTest
import Orvanta

// The widget gallery, the configuration page and the preview card against
// the real view-models on a provider scope (see the test's main).
Item {
    id: root
    width: 1024
    height: 3000

    Component {
        id: galleryComponent
        HomeWidgetGallery { anchors.fill: parent }
    }
    Component {
        id: configComponent
        HomeWidgetConfigurationScreen { anchors.fill: parent }
    }
    Component {
        id: previewComponent
        Item {
            id: host
            property alias card: card
            property alias offered: card.offeredHeight
            width: 320
            height: 400
            HomeWidgetGalleryModel { id: source }
            HomeWidgetPreview {
                id: card
                width: host.width
                preview: source.previews[1]  // glance
            }
        }
    }

    TestCase {
        name: "HomeWidgetPages"
        when: windowShown

        function named(parentItem, name) {
            const item = findChild(parentItem, name)
            verify(item, name)
            return item
        }

        function gallery(width) {
            widgetProbe.reset()
            root.width = width
            const page = createTemporaryObject(galleryComponent, root)
            verify(page)
            waitForRendering(page)
            return page
        }

        function configuration(args) {
            widgetProbe.reset()
            root.width = 1024
            const page = createTemporaryObject(configComponent, root, { routeArguments: args })
            verify(page)
            waitForRendering(page)
            return page
        }

        function test_galleryShowsTheTwelveKindsAndNoInstalledList() {
            const page = gallery(1024)
            for (const kind of ["prayers", "glance", "qibla", "calendar", "weather", "band", "outlook", "hourly",
                                "daily", "week", "airDaily", "airSummary"]) {
                verify(findChild(page, "galleryEntry_" + kind), kind)
            }
            compare(named(page, "galleryInstalledHeading").visible, false)
            compare(named(page, "galleryAndroidNote").text, "Home screen widgets are currently available on Android.")
            // Loading replaces the sample title with the real date.
            tryCompare(page.galleryModel, "loads", 1, 5000)
            verify(page.galleryModel.previews[0].title !== "Open the app to load data")
        }

        function test_galleryColumns_data() {
            // The list is the window less its margins of 20.
            return [{ tag: "650", content: 650, width: 650 }, { tag: "651", content: 651, width: (651 - 16) / 2 }]
        }
        function test_galleryColumns(data) {
            const page = gallery(data.content + 40)
            compare(named(page, "galleryPreviews").width, data.content)
            compare(named(page, "galleryEntry_prayers").width, data.width)
        }

        function test_closingTheConfigurationPageReloadsTheGallery() {
            const page = gallery(1024)
            tryCompare(page.galleryModel, "loads", 1, 5000)
            mouseClick(named(page, "galleryConfigure_glance"))
            compare(widgetProbe.routerLocation(), "/widgets/configure?kind=glance")
            compare(page.galleryModel.loads, 1)
            widgetProbe.popRouter()
            tryCompare(page.galleryModel, "loads", 2, 5000)
        }

        function test_theAirPreviewsShowTheMapCity() {
            const page = gallery(1024)
            compare(page.galleryModel.previews[10].airCity, "Tehran")
            widgetProbe.selectAirMapCity("شیراز", "فارس")
            compare(page.galleryModel.previews[10].airCity, "شیراز")
            compare(page.galleryModel.previews[11].airCity, "شیراز")
        }

        function test_theAirSummaryGaugesShareTheRowBesideTheTools() {
            const page = gallery(1024)
            const entry = named(page, "galleryEntry_airSummary")
            const row = named(entry, "airSummaryPreview")
            compare(named(entry, "airSummaryTools").width, 54)
            const gauges = [named(entry, "airGauge0"), named(entry, "airGauge1"), named(entry, "airGauge2")]
            for (const gauge of gauges) fuzzyCompare(gauge.width, (row.width - 54 - 3 * row.spacing) / 3, 0.5)
        }

        function test_configurationWithoutAQueryAddsAWeatherWidget() {
            const page = configuration({})
            tryCompare(page.configModel, "loading", false, 5000)
            const button = named(page, "widgetConfigAddButton")
            compare(button.text, "Add to home screen")
            compare(button.enabled, false)
            compare(page.configModel.kindKey, "weather")
            verify(named(page, "paletteChip_emerald").selected)
            verify(named(page, "widgetConfigRefreshSection").visible)
            verify(findChild(page, "widgetConfigSwitch_feelsLike"))
            compare(named(page, "widgetConfigAndroidNote").visible, true)
        }

        function test_configurationOfAnInstalledDailyWidget() {
            const page = configuration({ kind: "daily", id: 7 })
            tryCompare(page.configModel, "loading", false, 5000)
            compare(named(page, "widgetConfigAddButton").text, "Save widget")
            compare(named(page, "widgetConfigSwitch_headerDate").checked, false)
            compare(named(page, "widgetConfigSwitch_showDate").checked, true)
            // Edits change the page's configuration and its preview at once.
            mouseClick(named(page, "widgetConfigSwitch_headerDate"))
            compare(page.configModel.config.headerDate, true)
            compare(page.configModel.preview.headerDate, true)
            mouseClick(named(page, "paletteChip_sand"))
            compare(page.configModel.config.palette, "sand")
            compare(page.configModel.preview.foreground, "#392b1a")
        }

        function test_configurationOfUnknownKindsAndOfQibla() {
            let page = configuration({ kind: "nonsense", id: 0 })
            compare(page.configModel.kindKey, "weather")
            compare(page.configModel.config.palette, "emerald")
            page = configuration({ kind: "qibla", id: 0 })
            compare(named(page, "widgetConfigRefreshSection").visible, false)
            compare(named(page, "widgetConfigContentSection").visible, false)
        }

        function test_airConfigurationFollowsTheMapCityUntilTurnedOff() {
            widgetProbe.reset()
            widgetProbe.selectAirMapCity("شیراز", "فارس")
            const page = createTemporaryObject(configComponent, root, { routeArguments: { kind: "airDaily" } })
            waitForRendering(page)
            compare(named(page, "widgetConfigCityText").text, "شیراز · فارس")
            const follow = named(page, "widgetConfigFollowMap")
            verify(follow.checked)
            mouseClick(follow)
            compare(page.configModel.config.useMapCity, false)
            compare(page.configModel.config.airCity.name, "شیراز")
            // The city list cannot load here: the retry text offers another try.
            tryVerify(() => named(page, "widgetConfigCitiesRetry").visible, 5000)
            compare(named(page, "widgetConfigCitiesRetry").text, "Could not load air quality data")
            compare(named(page, "widgetConfigCityButton").enabled, false)
            page.configModel.chooseCity("اصفهان", "اصفهان")
            compare(page.configModel.config.airCity.name, "اصفهان")
            compare(page.configModel.config.useMapCity, false)
        }

        function test_thePlacePickerNamesEachCitysStationCount_data() {
            return [ { tag: "en", first: "Stations: 3", second: "Stations: 12" },
                     { tag: "fa", first: "۳ ایستگاه", second: "۱۲ ایستگاه" },
                     { tag: "ar", first: "عدد المحطات: ٣", second: "عدد المحطات: ١٢" } ]
        }
        function test_thePlacePickerNamesEachCitysStationCount(data) {
            widgetProbe.reset()
            widgetProbe.setLanguage(data.tag)
            widgetProbe.serveCities([{ name: "شیراز", state: "فارس", stations: 3 },
                                     { name: "اصفهان", state: "اصفهان", stations: 12 }])
            const page = createTemporaryObject(configComponent, root, { routeArguments: { kind: "airDaily" } })
            waitForRendering(page)
            const button = named(page, "widgetConfigCityButton")
            tryVerify(() => button.enabled, 5000)
            mouseClick(button)
            const picker = named(page, "airCityPicker")
            tryVerify(() => picker.opened)
            const rows = named(picker.contentItem, "airCityList").model
            compare(rows.length, 2)
            compare(rows.map((r) => r.subtitle), [data.first, data.second])
            picker.close()
            widgetProbe.setLanguage("en")
        }

        function test_theCityListLoadsWhenTheKindArrivesAfterThePageIsMade() {
            // As the shell does: the page is made first, its route arguments come after.
            widgetProbe.reset()
            widgetProbe.serveCities([{ name: "شیراز", state: "فارس", stations: 3 }])
            const page = createTemporaryObject(configComponent, root)
            waitForRendering(page)
            page.routeArguments = { kind: "airDaily" }
            compare(page.configModel.kindKey, "airDaily")
            tryVerify(() => named(page, "widgetConfigCityButton").enabled, 5000)
        }

        function test_glanceIsCompactBelow120_data() {
            return [{ tag: "119", offered: 119, compact: true }, { tag: "120", offered: 120, compact: false },
                    { tag: "unbounded", offered: -1, compact: false }]
        }
        function test_glanceIsCompactBelow120(data) {
            widgetProbe.reset()
            const host = createTemporaryObject(previewComponent, root, { offered: data.offered })
            waitForRendering(host)
            compare(host.card.compact, data.compact)
            compare(named(host.card, "glanceBottomRow").visible, !data.compact)
        }

        // The colour of the window at a point of an item (grabImage of an item
        // inside the pages does not start at the item).
        function pixelOf(item, x, y) {
            const at = item.mapToItem(root, x, y)
            return grabImage(root).pixel(Math.round(at.x), Math.round(at.y))
        }

        // The card pictures are painted once per change: a new palette or a
        // new width must paint them again.
        function test_aCardPictureFollowsThePalette() {
            const page = configuration({ kind: "daily", id: 0 })
            tryCompare(page.configModel, "loading", false, 5000)
            const card = named(page, "widgetConfigPreview")
            waitForRendering(card)
            // Inside the card's padding, beside the chart: only the card's own colour.
            const before = pixelOf(card, 6, card.height / 2)
            verify(!Qt.colorEqual(before, pixelOf(page, 4, page.height - 4)), "no card drawn")
            mouseClick(named(page, "paletteChip_sand"))
            waitForRendering(card)
            verify(!Qt.colorEqual(before, pixelOf(card, 6, card.height / 2)), before + " stayed")
        }

        function test_aWidenedCardLooksLikeOneMadeThatWide() {
            widgetProbe.reset()
            const widened = createTemporaryObject(previewComponent, root)
            waitForRendering(widened)
            widened.width = 400
            const made = createTemporaryObject(previewComponent, root, { width: 400, y: 500 })
            waitForRendering(made)
            compare(widened.card.height, made.card.height)
            const image = grabImage(root)
            for (let y = 0; y < made.card.height; y += 3) {
                for (let x = 0; x < 400; x += 3) {
                    if (!Qt.colorEqual(image.pixel(x, y), image.pixel(x, y + 500))) {
                        fail("(" + x + ", " + y + "): " + image.pixel(x, y) + " against " + image.pixel(x, y + 500))
                    }
                }
            }
        }

        function test_onlyTheAirKindsMakeAnAirPreview() {
            const page = gallery(1024)
            verify(findChild(named(page, "galleryEntry_airDaily"), "airDailyPreview").visible)
            verify(findChild(named(page, "galleryEntry_airSummary"), "airSummaryPreview").visible)
            compare(findChild(named(page, "galleryEntry_prayers"), "airWidgetPreview"), null)
        }

        function test_narrowGlanceHasTheSmallClockBox() {
            widgetProbe.reset()
            const host = createTemporaryObject(previewComponent, root)
            host.width = 233
            waitForRendering(host)
            compare(named(host.card, "glanceClockBox").width, 54)
            host.width = 240
            waitForRendering(host)
            compare(named(host.card, "glanceClockBox").width, 90)
        }
    }
}
