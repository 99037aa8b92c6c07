pragma ComponentBehavior: Bound
import QtQuick
import QtCharts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Reports

// The vital-sign trend ("睡眠质量分析"): heart and breathing rates as grouped bars over a chosen
// period. The board calls openDialog(record); the dialog opens at once and fills when data come.
KitDialog {
    id: dialog

    readonly property alias trend: trend
    function openDialog(resident) { trend.openDialog(resident); }

    title: "睡眠质量分析"
    width: Math.round((parent ? parent.width : 1000) * 0.8)
    topShare: 0.05
    closeOnClickModal: true
    topPadding: 10

    VitalTrendController {
        id: trend
        onIsShowDialogChanged: trend.isShowDialog ? dialog.open() : dialog.close()
        onChartChanged: bars.rebuild()
    }
    onClosed: trend.close()

    contentItem: Column {
        spacing: 20

        Row {
            spacing: 20
            KitDateTimeRangePicker {
                width: 400
                begin: trend.begin
                end: trend.end
                beginPlaceholder: "请选择开始时间"
                endPlaceholder: "请选择结束时间"
                onPeriodPicked: (b, e) => { trend.begin = b; trend.end = e; }
            }
            KitButton {
                text: "查询"
                type: "primary"
                onClicked: trend.queryVitals()
            }
        }

        Item {
            id: box
            width: parent.width
            height: Math.min(500, Math.max(260, (dialog.parent ? dialog.parent.height : 800) * 0.9 - 200))

            Row {
                id: legend
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: 20
                z: 2
                Repeater {
                    model: [trend.heartName, trend.breathName]
                    delegate: Row {
                        id: entry
                        required property string modelData
                        required property int index
                        readonly property bool shown: index === 0 ? trend.heartVisible : trend.breathVisible
                        spacing: 5
                        opacity: shown ? 1 : 0.45
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 25
                            height: 14
                            radius: 3
                            color: entry.shown ? trend.colors[entry.index] : "#cccccc"
                        }
                        Text {
                            text: entry.modelData
                            font.family: Core.Palette.fontFamily
                            font.pixelSize: 12
                            color: Core.Palette.textRegular
                        }
                        TapHandler { onTapped: trend.toggleSeries(entry.index) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData
                        Accessible.checked: shown
                    }
                }
            }

            KitChartView {
                id: chart
                anchors.fill: parent
                anchors.topMargin: 24
                margins.left: Math.round(box.width * 0.03)
                margins.right: Math.round(box.width * 0.04)
                margins.bottom: Math.round(box.height * 0.03)
                margins.top: 6

                // The bars stand on whole numbers 0..n-1 of a value axis whose ends are the first and
                // last time points, so the axis has no gap at either end; the time labels sit on them.
                CategoryAxis {
                    id: xAxis
                    labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                    gridVisible: false
                    labelsFont.family: Core.Palette.fontFamily
                    labelsFont.pixelSize: 11
                    labelsColor: Core.Palette.textRegular
                }
                ValueAxis {
                    id: yAxis
                    min: 0
                    max: trend.axisMax
                    tickCount: 6
                    labelFormat: "%g"
                    labelsFont.family: Core.Palette.fontFamily
                    labelsFont.pixelSize: 11
                    labelsColor: Core.Palette.textRegular
                    gridLineColor: Core.Palette.borderLighter
                    lineVisible: false
                }
                BarSeries {
                    id: bars
                    axisX: xAxis
                    axisY: yAxis
                    barWidth: 0.6

                    function rebuild() {
                        clear();
                        for (const label of xAxis.categoriesLabels.slice())
                            xAxis.remove(label);
                        const times = trend.times;
                        const n = times.length;
                        // A hair beyond the end points, or the axis drops the labels standing on them.
                        xAxis.min = n > 1 ? -0.01 : -0.5;
                        xAxis.max = n > 1 ? n - 1 + 0.01 : 0.5;
                        xAxis.startValue = -1;
                        const last = n - 1;
                        const room = Math.max(1, Math.floor(chart.plotArea.width / 120));
                        const step = Math.max(1, Math.ceil(n / room));
                        for (let i = 0; i < n; i += step)
                            xAxis.append(times[i], i);
                        if (n > 1 && last % step !== 0 && last - Math.floor(last / step) * step > step / 2)
                            xAxis.append(times[last], last);
                        if (trend.heartVisible && n > 0) {
                            const s = append(trend.heartName, trend.heart);
                            s.color = trend.colors[0];
                            s.borderColor = trend.colors[0];
                        }
                        if (trend.breathVisible && n > 0) {
                            const s = append(trend.breathName, trend.breath);
                            s.color = trend.colors[1];
                            s.borderColor = trend.colors[1];
                        }
                    }
                }
            }

            // Tooltip following the pointer along the time axis.
            Rectangle {
                id: pointerBand
                visible: hover.hovered && hover.index >= 0
                x: hover.bandX - width / 2
                y: chart.y + chart.plotArea.y
                width: Math.max(2, chart.plotArea.width / Math.max(1, trend.times.length))
                height: chart.plotArea.height
                color: Qt.rgba(0.59, 0.59, 0.59, 0.15)
            }
            Rectangle {
                visible: pointerBand.visible
                z: 3
                x: Math.min(box.width - width, hover.point.position.x + 14)
                y: Math.max(0, hover.point.position.y - height - 8)
                width: tip.implicitWidth + 20
                height: tip.implicitHeight + 14
                radius: 4
                color: "#ffffff"
                border.color: Core.Palette.borderLight
                Text {
                    id: tip
                    anchors.centerIn: parent
                    text: trend.tooltipText(hover.index)
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 13
                    color: Core.Palette.textRegular
                }
            }
            HoverHandler {
                id: hover
                readonly property real plotLeft: chart.x + chart.plotArea.x
                readonly property int count: trend.times.length
                readonly property int index: {
                    if (!hovered || count === 0)
                        return -1;
                    const px = point.position.x - plotLeft;
                    if (px < 0 || px > chart.plotArea.width || count === 0)
                        return -1;
                    if (count === 1)
                        return 0;
                    return Math.round(px / chart.plotArea.width * (count - 1));
                }
                readonly property real bandX: count <= 1 ? plotLeft + chart.plotArea.width / 2
                                                         : plotLeft + index * chart.plotArea.width / (count - 1)
            }
        }
    }
}
