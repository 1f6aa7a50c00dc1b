import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The picker's first tab: the provinces of Iran and the countries, then the
// cities of the one opened, each list filtered by the field's text.
Item {
    id: tab
    objectName: "cityRegionTab"

    required property CityPickerModel picker
    readonly property alias regions: regions
    readonly property bool regionOpen: regions.regionOpen

    // Opens a region, or with nothing goes back to the list; the filter is
    // cleared either way.
    function open(region) {
        filter.text = ""
        regions.open(region || ({}))
    }
    function close() { open(null) }

    CityRegionModel {
        id: regions
        language: tab.picker.language
        filter: filter.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ItemDelegate {
            id: backRow
            objectName: "regionBackRow"
            visible: regions.regionOpen
            Layout.fillWidth: true
            leftPadding: 16
            rightPadding: 16
            onClicked: tab.close()
            contentItem: RowLayout {
                spacing: 16
                AppIcon { name: "arrow_back"; mirrorInRightToLeft: true; color: Theme.colors.onSurfaceVariant }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "regionBackTitle"
                        Layout.fillWidth: true
                        text: regions.openTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Localization.texts.text("pickerBackToRegions")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }

        OutlinedTextField {
            id: filter
            objectName: "regionFilter"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            placeholderText: Localization.texts.text(regions.regionOpen ? "pickerFindCity" : "pickerFindRegion")
            // Text fields do not mirror their paddings: the icon's side is
            // chosen here.
            leftPadding: Localization.rightToLeft ? 12 : 44
            rightPadding: Localization.rightToLeft ? 44 : 12
            background: Rectangle {
                implicitHeight: 44
                radius: 14
                color: "transparent"
                border.width: filter.activeFocus ? 2 : 1
                border.color: filter.activeFocus ? Theme.colors.primary : Theme.colors.outline
            }
            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "filter_list"
                size: 20
                color: Theme.colors.onSurfaceVariant
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingView {
                anchors.fill: parent
                visible: regions.status === "loading"
            }
            ErrorView {
                objectName: "regionListError"
                anchors.fill: parent
                visible: regions.status === "error"
                message: Localization.texts.text("pickerListFailed")
                onRetry: regions.retry()
            }
            EmptyView {
                objectName: "regionNoCity"
                anchors.fill: parent
                visible: regions.status === "data" && regions.regionOpen && regions.cities.count === 0
                icon: "inbox"
                title: Localization.texts.text("pickerNoCity")
            }
            ListView {
                id: regionList
                objectName: "regionList"
                anchors.fill: parent
                visible: regions.status === "data" && !regions.regionOpen
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: regions.regions
                ScrollBar.vertical: ScrollBar { }
                delegate: Column {
                    id: regionRow
                    required property string code
                    required property string name
                    required property bool isProvince
                    required property string flag
                    required property string countryCode
                    required property string heading
                    required property int index
                    width: regionList.width
                    CitySectionHeader {
                        objectName: "regionHeading" + regionRow.index
                        visible: regionRow.heading !== ""
                        width: parent.width
                        text: regionRow.heading === "" ? "" : Localization.texts.text(regionRow.heading)
                    }
                    ItemDelegate {
                        objectName: "region" + regionRow.index
                        width: parent.width
                        leftPadding: 16
                        rightPadding: 16
                        Accessible.name: regionRow.name
                        onClicked: tab.open(regions.regions.region(regionRow.index))
                        contentItem: RowLayout {
                            spacing: 16
                            AppIcon {
                                visible: regionRow.isProvince
                                name: "location_city"
                                color: Theme.colors.onSurfaceVariant
                            }
                            Text {
                                visible: !regionRow.isProvince
                                Layout.preferredWidth: 24
                                text: regionRow.flag
                                textFormat: Text.PlainText
                                font.pixelSize: 24
                                horizontalAlignment: Text.AlignHCenter
                            }
                            Row {
                                id: nameRow
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    width: Math.min(implicitWidth, nameRow.width - (code.visible ? code.width + nameRow.spacing : 0))
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: regionRow.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    font: Theme.text.bodyLarge.font
                                    color: Theme.colors.onSurface
                                }
                                Text {
                                    id: code
                                    visible: !regionRow.isProvince
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: regionRow.countryCode
                                    textFormat: Text.PlainText
                                    font: Theme.text.bodySmall.font
                                    color: Theme.colors.onSurfaceVariant
                                }
                            }
                            AppIcon { name: "chevron_right"; mirrorInRightToLeft: true; color: Theme.colors.onSurfaceVariant }
                        }
                    }
                }
            }
            ListView {
                id: cityList
                objectName: "regionCities"
                anchors.fill: parent
                visible: regions.status === "data" && regions.regionOpen && regions.cities.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: regions.cities
                ScrollBar.vertical: ScrollBar { }
                delegate: CityLocationTile {
                    objectName: "regionCity" + index
                    onClicked: tab.picker.select(regions.cities.place(index))
                }
            }
        }
    }
}
