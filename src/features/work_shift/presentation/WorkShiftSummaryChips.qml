import QtQuick
import Orvanta

// The cycle's runs as compact counted chips in a centred wrap: as many chips
// on a line as fit, each line as wide as its chips and centred, lines 4
// apart. A Flow cannot centre its lines (its size follows its width), so a
// hidden set of the same chips gives their widths and the lines are laid out
// from those.
//
//   WorkShiftSummaryChips { width: parent.width; runs: [{kind: 0, label: "2 Day"}, …] }
Item {
    id: wrap

    // [{kind, label}] in cycle order.
    property var runs: []
    property real spacing: 4
    property real topPadding: 0
    property real bottomPadding: 0

    // The chips' natural widths, in cycle order.
    readonly property var chipWidths: {
        const widths = []
        for (let i = 0; i < measured.count; ++i) {
            const chip = measured.itemAt(i)
            widths.push(chip ? chip.implicitWidth : 0)
        }
        return widths
    }
    // Lines of run indexes: a chip wider than the whole width gets a line of
    // its own.
    readonly property var lines: {
        const result = []
        let line = [], used = 0
        for (let i = 0; i < chipWidths.length; ++i) {
            const needed = line.length === 0 ? chipWidths[i] : used + spacing + chipWidths[i]
            if (line.length > 0 && needed > width) {
                result.push(line)
                line = [i]
                used = chipWidths[i]
            } else {
                line.push(i)
                used = needed
            }
        }
        if (line.length > 0) result.push(line)
        return result
    }

    implicitWidth: {
        let total = 0
        for (let i = 0; i < chipWidths.length; ++i) total += chipWidths[i] + (i > 0 ? spacing : 0)
        return total
    }
    implicitHeight: topPadding + column.implicitHeight + bottomPadding

    Item {
        opacity: 0
        enabled: false
        Accessible.ignored: true
        Repeater {
            id: measured
            model: wrap.runs
            WorkShiftChip {
                required property var modelData
                kind: modelData.kind
                label: modelData.label
                compact: true
            }
        }
    }

    Column {
        id: column
        y: wrap.topPadding
        width: wrap.width
        spacing: wrap.spacing
        Repeater {
            model: wrap.lines
            Row {
                required property var modelData
                objectName: "workShiftSummaryLine"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: wrap.spacing
                Repeater {
                    model: parent.modelData
                    WorkShiftChip {
                        required property int modelData
                        objectName: "workShiftSummaryChip"
                        kind: wrap.runs[modelData].kind
                        label: wrap.runs[modelData].label
                        compact: true
                    }
                }
            }
        }
    }
}
