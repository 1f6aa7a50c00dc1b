import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 600
    height: 900

    Component {
        id: gaugesComponent
        CityAirQualityGauges { width: 560; cityName: "تهران"; cityState: "تهران" }
    }
    Component {
        id: guideComponent
        AirQualityGuideDialog { }
    }
    Component {
        id: detailsComponent
        AirQualityDetailsPage { anchors.fill: parent }
    }

    TestCase {
        name: "AirQualityPages"
        when: windowShown

        function init() { weatherDriver.reset() }

        function named(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }

        function test_gaugesShowNowTodayYesterday() {
            weatherDriver.answer(200, JSON.stringify({
                current: { aqi: 87, observedAtUtc: "2025-01-01T03:30:00Z" },
                today: { aqi: 120, observedAtUtc: "2025-01-01T03:30:00Z" }, yesterday: null }), 10)
            const gauges = createTemporaryObject(gaugesComponent, root)
            verify(named(gauges, "airGaugesProgress").visible)
            weatherDriver.advance(20)
            tryVerify(() => !named(gauges, "airGaugesProgress").visible)
            const dials = []
            for (let i = 0; i < 3; ++i) dials.push(named(gauges, "airGauge" + i))
            compare(dials[0].modelData.caption, "07:00")
            compare(dials[0].modelData.indexText, "87")
            compare(dials[0].modelData.bandLabel, "Moderate")
            compare(dials[1].modelData.caption, "")
            compare(dials[2].modelData.indexText, "\u2013")
            compare(dials[2].modelData.bandLabel, "No data")
            compare(weatherDriver.requestCount(), 1)
        }

        function test_guideRangesReadLeftToRight() {
            const guide = createTemporaryObject(guideComponent, root)
            guide.open()
            tryVerify(() => guide.opened)
            const good = named(guide.contentItem, "airGuideBand_good")
            compare(good.range, "0\u201350")
            compare(named(guide.contentItem, "airGuideBand_hazardous").range, "301\u2013500")
            verify(named(guide.contentItem, "airGuideMonitoringLink"))
            guide.close()
        }

        function test_stationDetailsYearsAndHours() {
            const stats = JSON.stringify({ persianYear: 1403, samples: 5, average: 61.25,
                days: [{ period: "2024-03-23", average: 40, samples: 2 }, { period: "2024-03-24", average: 100, samples: 3 }],
                hours: [{ period: "08", average: 40, samples: 3 }, { period: "17", average: 151, samples: 2 }],
                availableYears: [1400, 1401, 1403] })
            weatherDriver.answer(200, stats, 10)
            const page = createTemporaryObject(detailsComponent, root, {
                title: "Aqdasieh",
                station: { id: "a/1", name: "Aqdasieh", aqi: 87, latitude: 35.7, longitude: 51.4,
                           observedAtMs: Date.UTC(2025, 0, 1, 3, 30), pollutant: "PM2.5", stale: true } })
            verify(page)
            const model = page.model
            compare(model.status, "loading")
            verify(!named(page, "airPreviousYear").enabled)
            weatherDriver.advance(20)
            tryCompare(model, "status", "data")
            compare(model.stationTitle, "AQI 87")
            verify(model.stationSubtitle.indexOf("07:00 \u00B7 Stale data") > 0, model.stationSubtitle)
            compare(model.pollutantLine, "Dominant pollutant \u00B7 PM2.5")
            compare(named(page, "airShownYear").text, "۱۴۰۳")
            // The largest listed year below the shown one, not the first listed.
            verify(named(page, "airPreviousYear").enabled)
            verify(!named(page, "airNextYear").enabled)
            compare(model.points.length, 1)
            compare(model.points[0].value, 76)
            model.hoursView = true
            compare(model.points.length, 24)
            compare(model.scaleLabels, ["200", "100", "0"])
            weatherDriver.answer(200, stats, 10)
            model.previousYear()
            compare(model.yearText, "۱۴۰۱")
            compare(model.status, "loading")
            weatherDriver.advance(20)
            tryCompare(model, "status", "data")
            verify(weatherDriver.lastPath().indexOf("/a%2F1/statistics") > 0, weatherDriver.lastPath())
        }
    }
}
