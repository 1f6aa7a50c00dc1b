// Holds the branding images ("qrc:/assets/branding/…") of the application.
namespace orvanta {
void brandingAssetsLinked() {}
}  // namespace orvanta
