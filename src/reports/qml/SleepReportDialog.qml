pragma ComponentBehavior: Bound
import QtQuick
import QtCharts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Reports
import Mattress.Kit

// The sleep quality report ("睡眠质量"). The board calls openDialog(record) from a card; the dialog
// shows itself once the resident's sessions have arrived.
KitDialog {
    id: dialog

    readonly property alias report: report
    function openDialog(resident) { report.openDialog(resident); }

    title: ReportTexts.sleepTitle
    width: Math.round((parent ? parent.width : 1000) * 0.7)
    topShare: 0.05
    closeOnClickModal: true
    topPadding: 10

    // A popup has no window of its own: its parent is the window-wide overlay.
    readonly property real windowWidth: parent ? parent.width : 1024

    SleepReportController {
        id: report
        client: App.client
        notifier: App.notifier
        onIsShowDialogChanged: report.isShowDialog ? dialog.open() : dialog.close()
        onRendered: { scoreRing.rebuild(); stageRing.rebuild(); stageChart.relayout(); }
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
                            placeholderText: ReportTexts.sleepStartPlaceholder
                            onPicked: (v) => report.currentId = v
                        }
                        KitButton {
                            text: ReportTexts.query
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
                                KitLabel {
                                    width: 180
                                    horizontalAlignment: Text.AlignRight
                                    textFormat: Text.PlainText
                                    text: parent.modelData.label
                                    font.pixelSize: Core.FontSize.headline
                                    font.weight: Font.Medium
                                    color: Core.Palette.textPrimary
                                }
                                KitLabel {
                                    // Times as the service sent them: shown as they are, cut short
                                    // rather than run out of the dialog.
                                    width: Math.max(0, details.width - 180)
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: parent.modelData.value
                                    font.pixelSize: Core.FontSize.headline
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
                        KitLabel {
                            anchors.centerIn: parent
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: report.ringTitle
                            font.pixelSize: Core.FontSize.title
                            font.bold: true
                            color: Core.Palette.textStrong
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
                        objectName: "stageChart"
                        anchors.fill: parent
                        readonly property real side: Math.max(1, Math.min(plotArea.width, plotArea.height))
                        readonly property real centreX: plotArea.x + plotArea.width / 2
                        readonly property real centreY: plotArea.y + plotArea.height / 2
                        readonly property real arm: 16
                        readonly property real gap: 6
                        readonly property real lineHeight: 17
                        readonly property real labelHeight: 2 * lineHeight + 2
                        property real labelWidth: 90
                        // 130 px out from the centre, 50 px in; a box too narrow for the ring with its
                        // labels on both sides gets a smaller ring of the same shape, never labels
                        // running out of the box.
                        readonly property real radius: Math.max(30, Math.min(130, width / 2 - arm - gap - labelWidth - 4,
                                                                             height / 2 - 4))
                        /// Where each shown label stands (see SleepReportController.stageLabels).
                        property var labels: []

                        function relayout() {
                            let widest = 0;
                            for (const slice of report.stageSlices) {
                                for (const line of String(slice.label).split("\n")) {
                                    measure.text = line;
                                    widest = Math.max(widest, Math.ceil(measure.advanceWidth));
                                }
                            }
                            labelWidth = Math.max(40, widest + 2);
                            labels = report.stageLabels(radius, arm, labelHeight, -centreY + 2, height - centreY - 2);
                        }
                        // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
                        onWidthChanged: Qt.callLater(relayout) // qmllint disable type
                        // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
                        onHeightChanged: Qt.callLater(relayout) // qmllint disable type
                        // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
                        onRadiusChanged: Qt.callLater(relayout) // qmllint disable type
                        onLabelsChanged: leaders.requestPaint()
                        TextMetrics {
                            id: measure
                            font.family: Core.Palette.fontFamily
                            font.pixelSize: Core.FontSize.small
                        }

                        PieSeries {
                            id: stageRing
                            size: Math.min(1, 2 * stageChart.radius / stageChart.side)
                            holeSize: Math.min(1, 2 * stageChart.radius / stageChart.side) * 50 / 130
                            function rebuild() {
                                clear();
                                const slices = report.stageSlices;
                                for (let i = 0; i < slices.length; ++i) {
                                    const s = append(slices[i].name, slices[i].value);
                                    s.color = slices[i].color;
                                    s.borderColor = Core.Palette.backgroundBase;
                                    // The labels are laid out by the dialog so that they never overlap.
                                    s.labelVisible = false;
                                }
                            }
                        }

                        Canvas {
                            id: leaders
                            anchors.fill: parent
                            onPaint: {
                                const ctx = getContext("2d");
                                ctx.reset();
                                ctx.lineWidth = 1;
                                const cx = stageChart.centreX, cy = stageChart.centreY;
                                const column = stageChart.radius + stageChart.arm + stageChart.gap - 2;
                                for (const l of stageChart.labels) {
                                    ctx.strokeStyle = report.stageSlices[l.slice].color;
                                    ctx.beginPath();
                                    ctx.moveTo(cx + l.edgeX, cy + l.edgeY);
                                    ctx.lineTo(cx + l.bendX, cy + l.labelY);
                                    ctx.lineTo(cx + (l.right ? column : -column), cy + l.labelY);
                                    ctx.stroke();
                                }
                            }
                        }
                        // A session whose stages are all 0 has no ring to draw: it says so.
                        KitLabel {
                            objectName: "noStageData"
                            visible: report.stagesEmpty
                            x: stageChart.centreX - width / 2
                            y: stageChart.centreY - height / 2
                            text: ReportTexts.noStages
                            textFormat: Text.PlainText
                            font.pixelSize: Core.FontSize.body
                            color: Core.Palette.textSecondary
                        }
                        Repeater {
                            model: stageChart.labels
                            delegate: Column {
                                id: stageLabel
                                objectName: "stageLabel"
                                required property var modelData
                                readonly property var lines: String(report.stageSlices[modelData.slice].label).split("\n")
                                width: stageChart.labelWidth
                                height: stageChart.labelHeight
                                x: stageChart.centreX + (modelData.right ? stageChart.radius + stageChart.arm + stageChart.gap
                                                                         : -(stageChart.radius + stageChart.arm + stageChart.gap) - width)
                                y: stageChart.centreY + modelData.labelY - height / 2
                                Repeater {
                                    model: stageLabel.lines
                                    delegate: KitLabel {
                                        required property string modelData
                                        width: stageLabel.width
                                        height: stageChart.lineHeight
                                        text: modelData
                                        textFormat: Text.PlainText
                                        horizontalAlignment: stageLabel.modelData.right ? Text.AlignLeft : Text.AlignRight
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                        font.pixelSize: Core.FontSize.small
                                        color: Core.Palette.textRegular
                                    }
                                }
                                Accessible.role: Accessible.StaticText
                                Accessible.name: lines.join(" ")
                            }
                        }
                    }
                }
            }
        }
    }
}
