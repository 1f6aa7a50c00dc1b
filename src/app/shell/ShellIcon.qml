import QtQuick
import Orvanta

// A Material icon by its ligature name ("settings", "chevron_right"). The
// icon font itself turns some icons around in right-to-left text (the
// chevrons); for others (the back arrow) `rtlName` names the icon to show
// when the interface reads right to left.
Text {
    id: icon
    property string name
    property string rtlName
    property real size: 24

    text: rtlName !== "" && Localization.rightToLeft ? rtlName : name
    font.family: "Material Icons"
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
