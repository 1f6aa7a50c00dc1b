import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 1100
    height: 900

    Component {
        id: viewComponent
        WeatherDetailsView { anchors.fill: parent }
    }

    TestCase {
        name: "WeatherDetailsView"
        when: windowShown

        property var view: null

        function hours(n) {
            const list = []
            for (let i = 0; i < n; ++i) {
                const point = { localTime: (i < 10 ? "0" : "") + i + ":00", condition: "clear",
                                temperatureC: 10 + i % 5, feelsLikeC: 9, precipitationProbabilityPct: i === 3 ? 40 : 0,
                                isDay: i > 6 && i < 18, localDate: "2025-01-01" }
                if (i === 12) delete point.temperatureC
                list.push(point)
            }
            return list
        }

        function documentWith(extra) {
            const doc = { weather: { fetchedAtUtc: "2025-01-01T09:30:00Z", validUntilUtc: "2025-01-01T13:00:00Z" } }
            for (const key in extra) doc.weather[key] = extra[key]
            return doc
        }

        function show(doc) {
            weatherDriver.reset()
            weatherDriver.cache(JSON.stringify(doc), 60)
            view = createTemporaryObject(viewComponent, root)
            verify(view)
            waitForRendering(view)
        }

        function named(name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function test_airQualityWithoutForecast() {
            show({ airQuality: [{ kind: "measured", measuredAtUtc: "2025-01-01T09:00:00Z", index: 57,
                                  category: "moderate", stationName: "Aqdasieh", pm25: 12.4 }] })
            verify(!named("weatherDetailsGrid").visible)
            verify(!named("hourlyForecastCard").visible)
            verify(!named("dailyForecastCard").visible)
            verify(named("weatherAirQualitySection").visible)
            verify(!named("weatherNoAirQuality").visible)
            compare(named("weatherPmLine").text, "\u2066PM2.5: 12 \u00B7 PM10: \u2013 \u03BCg/m\u00B3\u2069")
            // Without a distance the station is 0 km away.
            verify(findChild(view, "weatherAirReading"))
        }

        function test_emptyAirQualityListSaysSo() {
            show(documentWith({ current: { condition: "clear", temperatureC: 20, humidityPct: 40 } }))
            verify(named("weatherDetailsGrid").visible)
            verify(named("weatherNoAirQuality").visible)
        }

        function test_listIsCentredAndAtMost840Wide() {
            show(documentWith({ current: { condition: "clear" } }))
            const card = named("weatherSummaryCard")
            compare(card.width, 840)
            compare(card.mapToItem(view, 0, 0).x, (1100 - 840) / 2)
            compare(view.margin, 32)
            root.width = 500
            compare(view.margin, 16)
            compare(card.width, 500 - 32)
            root.width = 1100
        }

        function test_hourlyChartHasAColumnPerHour() {
            show(documentWith({ hourly: hours(24) }))
            const card = named("hourlyForecastCard")
            verify(card.visible)
            const canvas = named("hourlyCanvas")
            compare(canvas.chartWidth, 24 * 56)
            compare(canvas.width, named("hourlyStrip").width)
            compare(canvas.height, 120)
            compare(canvas.temperatures.length, 24)
            compare(canvas.temperatures[12], undefined)
        }

        // The canvas is as wide as the scroller and paints the hours in view:
        // the rain bar of hour 3 (the only one) moves with the scroll.
        function test_scrollingPaintsTheHoursInView() {
            show(documentWith({ hourly: hours(24) }))
            const strip = named("hourlyStrip")
            const canvas = named("hourlyCanvas")
            // The view's picture (an item's own picture is cut from the window
            // at its place in its parent, not in the window).
            function rainAt(hourFromLeft) {
                const at = canvas.mapToItem(view, hourFromLeft * 56 + 28, 104)
                const pixel = grabImage(view).pixel(at.x, at.y)
                return pixel.b - pixel.r > 0.15
            }
            verify(rainAt(3))
            verify(!rainAt(1))
            strip.contentX = 2 * 56
            compare(canvas.viewLeft, 2 * 56)
            compare(canvas.mapToItem(strip, 0, 0).x, 0)
            waitForRendering(view)
            verify(rainAt(1), "hour 3 is now the second in view")
            verify(!rainAt(3))
            // At the far end the canvas shows the last hours.
            strip.contentX = strip.contentWidth - strip.width
            compare(canvas.viewLeft + canvas.width, 24 * 56)
            compare(canvas.mapToItem(strip, 0, 0).x, 0)
        }

        function test_dayDialogShowsOnlyTheValuesItHas() {
            show(documentWith({ daily: [{ date: "2025-01-01", condition: "rain", minC: 3, maxC: 9,
                                          precipitationProbabilityMaxPct: 60 },
                                        { date: "2025-01-02", condition: "clear", minC: 1, maxC: 8,
                                          windSpeedMaxMs: 5, uvIndexMax: 3 }] }))
            verify(named("dailyForecastCard").visible)
            mouseClick(named("dailyColumn0"))
            const dialog = named("dailyWeatherDialog")
            tryVerify(() => dialog.opened)
            compare(dialog.day.rows.length, 3)
            verify(dialog.day.title.indexOf("Weather for ") === 0)
            dialog.close()
            tryVerify(() => !dialog.visible)
            mouseClick(named("dailyColumn1"))
            tryVerify(() => dialog.opened)
            compare(dialog.day.rows.length, 5)
            dialog.close()
        }
    }
}
