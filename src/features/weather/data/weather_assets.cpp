// Holds the bundled place catalogue ("qrc:/assets/data/locations.json").
void orvantaWeatherAssetsLinked() {}
