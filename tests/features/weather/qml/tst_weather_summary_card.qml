import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 600
    height: 800

    Component {
        id: cardComponent
        WeatherSummaryCard { width: 560 }
    }

    SignalSpy { id: routes; signalName: "openRoute" }

    TestCase {
        name: "WeatherSummaryCard"
        when: windowShown

        property var card: null

        readonly property string forecast: JSON.stringify({
            weather: {
                fetchedAtUtc: "2025-01-01T09:30:00Z", validUntilUtc: "2025-01-01T13:00:00Z",
                current: { condition: "clear", temperatureC: 21.5, feelsLikeC: 19.6, isDay: false },
                daily: [{ date: "2025-01-01", minC: 3.4, maxC: 12.5 }]
            },
            airQuality: [{ kind: "measured", measuredAtUtc: "2025-01-01T09:00:00Z", index: 57, category: "moderate" }]
        })
        readonly property string staleForecast: JSON.stringify({
            weather: { fetchedAtUtc: "2025-01-01T06:15:00Z", validUntilUtc: "2025-01-01T09:00:00Z",
                       current: { condition: "rain", temperatureC: 8 } }
        })
        readonly property string withoutCurrent: JSON.stringify({
            weather: { fetchedAtUtc: "2025-01-01T09:30:00Z", validUntilUtc: "2025-01-01T13:00:00Z" },
            airQuality: [{ measuredAtUtc: "2025-01-01T09:00:00Z", index: 120, category: "smoky" },
                         { measuredAtUtc: "2025-01-01T09:00:00Z" }]
        })

        function init() {
            weatherDriver.reset()
            card = createTemporaryObject(cardComponent, root)
            verify(card)
            waitForRendering(card)
            routes.clear()
            routes.target = card
        }

        function named(name) {
            const item = findChild(card, name)
            verify(item, name)
            return item
        }
        function text(key) { return Localization.texts.text(key) }

        function test_firstStartShowsThePlaceAndLoading() {
            compare(named("weatherPlaceName").text, "تهران")
            compare(named("weatherMessageText").text, text("weatherLoading"))
            verify(named("weatherMessage").visible)
            verify(!named("weatherRetry").visible)
            verify(!named("weatherRefreshSpinner").visible)
            verify(named("weatherRefreshButton").visible)
            verify(!named("weatherConditions").visible)
            compare(weatherDriver.requestCount(), 0)
        }

        function test_spinnerOnlyWhileLoadingAndDataStays() {
            weatherDriver.cache(forecast, 120)
            weatherDriver.answer(200, forecast, 5000)
            card.model.refresh()
            verify(named("weatherRefreshSpinner").visible)
            verify(!named("weatherRefreshButton").visible)
            verify(named("weatherConditions").visible)  // the old data stays
            weatherDriver.advance(5000)
            verify(!named("weatherRefreshSpinner").visible)
            verify(named("weatherRefreshButton").visible)
            compare(weatherDriver.requestCount(), 1)
        }

        function test_failureWithoutDataOffersRetry() {
            weatherDriver.answer(404, "")
            mouseClick(named("weatherRefreshButton"))
            weatherDriver.advance(100)
            compare(named("weatherMessageText").text, text("weatherLoadFailed"))
            verify(named("weatherRetry").visible)
            weatherDriver.answer(200, forecast)
            mouseClick(named("weatherRetry"))
            weatherDriver.advance(100)
            compare(weatherDriver.requestCount(), 2)
            verify(!named("weatherMessage").visible)
            verify(named("weatherConditions").visible)
        }

        function test_dataRowsAndFailureBelowThem() {
            weatherDriver.cache(forecast, 120)
            compare(named("weatherTemperature").text, "22°")
            compare(named("weatherConditionName").text, "Clear")
            compare(named("weatherFeelsLike").text, "Feels like 20°")
            compare(named("weatherRange").text, "Low 3° · High 13°")
            compare(named("weatherAqiChip").text, "Air quality 57 · Moderate")
            compare(named("weatherAqiChip").accessibleText, "Air quality: 57، Moderate، Station measurement")
            compare(named("weatherUpdated").text, "Updated 09:30")
            verify(!named("weatherStaleLine").visible)
            verify(!named("weatherFailedLine").visible)

            weatherDriver.answer(503, "")
            weatherDriver.answer(503, "")
            card.model.refresh()
            weatherDriver.advance(100)
            verify(named("weatherConditions").visible)
            verify(named("weatherFailedLine").visible)
            verify(!named("weatherMessage").visible)
            verify(!named("weatherRetry").visible)
        }

        function test_staleDataShowsTheFetchTimeAndNoSecondFailureLine() {
            weatherDriver.cache(staleForecast, 7200)
            verify(named("weatherStaleLine").visible)
            compare(named("weatherStaleLine").text, text("weatherOutOfDate") + " 06:15")
            verify(!named("weatherUpdated").visible)
            weatherDriver.answer(500, "")
            card.model.refresh()
            weatherDriver.advance(100)
            verify(named("weatherStaleLine").visible)
            verify(!named("weatherFailedLine").visible)
        }

        function test_anOpenCardTurnsStaleWhenItsForecastExpiresAndRefreshesOnResume() {
            const forecastUntil = (minutes) => JSON.stringify({
                weather: { fetchedAtUtc: weatherDriver.isoFromNow(-30), validUntilUtc: weatherDriver.isoFromNow(minutes),
                           current: { condition: "clear", temperatureC: 20 } }
            })
            weatherDriver.cache(forecastUntil(3), 60)
            compare(named("weatherUpdated").text, "Updated " + weatherDriver.clockMinus(30))
            weatherDriver.advance(2 * 60000)
            verify(named("weatherUpdated").visible)
            // Nothing else changes while the card stays open: the minute's
            // check alone turns the line.
            weatherDriver.advance(2 * 60000)
            verify(!named("weatherUpdated").visible)
            verify(named("weatherStaleLine").visible)
            compare(named("weatherStaleLine").text, text("weatherOutOfDate") + " " + weatherDriver.clockMinus(34))
            // Back in the foreground: the expired forecast is fetched again.
            weatherDriver.answer(503, "")
            weatherDriver.answer(503, "")
            card.model.resumed()
            tryVerify(() => weatherDriver.requestCount() > 0)
            weatherDriver.advance(100)
            // A current forecast is not.
            const fetched = weatherDriver.requestCount()
            weatherDriver.cache(forecastUntil(60), 120)
            verify(named("weatherUpdated").visible)
            card.model.resumed()
            weatherDriver.advance(100)
            compare(weatherDriver.requestCount(), fetched)
        }

        function test_forecastWithoutCurrentConditions() {
            weatherDriver.cache(withoutCurrent, 30)
            verify(!named("weatherConditions").visible)
            verify(named("weatherAqiChip").visible)
            compare(named("weatherAqiChip").text, "Air quality 120 · ")
            compare(named("weatherAqiChip").tint, "#616161")
            verify(named("weatherUpdated").visible)
        }

        function test_notAvailableWithoutABackend() {
            // The card already shows "loading" when the address goes away:
            // the weather state stays the same (no data, idle), the card
            // still has to hear of it.
            compare(named("weatherMessageText").text, text("weatherLoading"))
            weatherDriver.setBackend(false)
            compare(named("weatherMessageText").text, text("weatherNotAvailable"))
            verify(!named("weatherRefreshButton").visible)
            verify(!named("weatherRefreshSpinner").visible)
            card.model.refresh()
            weatherDriver.advance(100)
            compare(weatherDriver.requestCount(), 0)
            compare(named("weatherMessageText").text, text("weatherNotAvailable"))
            // Cached data still shows, with the note.
            weatherDriver.cache(forecast, 120)
            verify(named("weatherConditions").visible)
            compare(named("weatherMessageText").text, text("weatherNotAvailable"))
            weatherDriver.setBackend(true)
            verify(named("weatherRefreshButton").visible)
            compare(named("weatherMessageText").text, "")
        }

        function test_chooseCityAsksForThePicker() {
            mouseClick(named("weatherChooseCity"))
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/city")
        }
    }
}
