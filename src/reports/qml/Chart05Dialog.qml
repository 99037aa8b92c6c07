pragma ComponentBehavior: Bound
import QtQuick
import QtCharts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Reports

// The sleep quality report ("睡眠质量"). The board calls openDialog(record) from a card; the dialog
// shows itself once the resident's sessions have arrived.
KitDialog {
    id: dialog

    readonly property alias report: report
    function openDialog(resident) { report.openDialog(resident); }

    title: "睡眠质量"
    width: Math.round((parent ? parent.width : 1000) * 0.7)
    topShare: 0.05
    closeOnClickModal: true
    topPadding: 10

    // A popup has no window of its own: its parent is the window-wide overlay.
    readonly property real windowWidth: parent ? parent.width : 1024

    SleepReportController {
        id: report
        onIsShowDialogChanged: report.isShowDialog ? dialog.open() : dialog.close()
        onRendered: { scoreRing.rebuild(); stageRing.rebuild(); }
    }
    onClosed: report.close()

    contentItem: Flickable {
        id: scroller
        implicitHeight: Math.min(body.height, (dialog.parent ? dialog.parent.height : 800) * 0.9 - 110)
        contentHeight: body.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: scroller.width
            spacing: 10

            KitGridRow {
                width: parent.width
                gutter: 20
                justify: "space-around"
                alignMiddle: true
                breakpointWidth: dialog.windowWidth

                KitGridCol {
                    span: 24
                    md: 12
                    cellHeight: picker.height + 5
                    Row {
                        id: picker
                        y: 5
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 20
                        KitSelect {
                            width: 200
                            model: report.options
                            value: report.currentId
                            placeholderText: "请选择睡眠开始时间"
                            onPicked: (v) => report.currentId = v
                        }
                        KitButton {
                            text: "查询"
                            type: "primary"
                            onClicked: report.renderSession()
                        }
                    }
                }
                KitGridCol {
                    span: 24
                    lg: 12
                    cellHeight: details.height
                    Column {
                        id: details
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 0
                        Repeater {
                            model: report.details
                            delegate: Row {
                                required property var modelData
                                Text {
                                    width: 180
                                    horizontalAlignment: Text.AlignRight
                                    text: parent.modelData.label
                                    font.family: Core.Palette.fontFamily
                                    font.pixelSize: 20
                                    font.weight: Font.Medium
                                    color: Core.Palette.textPrimary
                                }
                                Text {
                                    text: parent.modelData.value
                                    font.family: Core.Palette.fontFamily
                                    font.pixelSize: 20
                                    font.weight: Font.Medium
                                    color: Core.Palette.textPrimary
                                }
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + modelData.value
                            }
                        }
                    }
                }
            }

            KitGridRow {
                width: parent.width
                gutter: 20
                breakpointWidth: dialog.windowWidth

                KitGridCol {
                    span: 24
                    lg: 12
                    cellHeight: 400
                    KitChartView {
                        id: scoreChart
                        anchors.fill: parent
                        PieSeries {
                            id: scoreRing
                            size: 0.85
                            holeSize: 0.65
                            function rebuild() {
                                clear();
                                const slices = report.scoreSlices;
                                for (let i = 0; i < slices.length; ++i) {
                                    const s = append(slices[i].label, slices[i].value);
                                    s.color = slices[i].color;
                                    s.borderColor = slices[i].color;
                                    s.borderWidth = 0;
                                    s.labelVisible = false;
                                }
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            horizontalAlignment: Text.AlignHCenter
                            text: report.ringTitle
                            font.family: Core.Palette.fontFamily
                            font.pixelSize: 18
                            font.bold: true
                            color: "#333"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                KitGridCol {
                    span: 24
                    lg: 12
                    cellHeight: 400
                    KitChartView {
                        id: stageChart
                        anchors.fill: parent
                        readonly property real side: Math.max(1, Math.min(plotArea.width, plotArea.height))
                        PieSeries {
                            id: stageRing
                            // A ring from 50 to 130 pixels from the centre, whatever the box's size.
                            size: Math.min(1, 260 / stageChart.side)
                            holeSize: Math.min(1, 260 / stageChart.side, 100 / stageChart.side)
                            function rebuild() {
                                clear();
                                const slices = report.stageSlices;
                                // Every slice first, then their labels: a label set while later slices
                                // are still being added can be left without its text.
                                for (let i = 0; i < slices.length; ++i)
                                    append(slices[i].name, slices[i].value);
                                for (let i = 0; i < slices.length; ++i) {
                                    const s = at(i);
                                    s.color = slices[i].color;
                                    s.borderColor = "#ffffff";
                                    s.labelPosition = PieSlice.LabelOutside;
                                    s.labelArmLengthFactor = 0.12;
                                    s.labelFont = Qt.font({ family: Core.Palette.fontFamily, pixelSize: 12 });
                                    s.label = slices[i].label.replace("\n", "<br>");
                                    s.labelVisible = slices[i].value > 0;
                                    s.labelColor = Core.Palette.textRegular;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
