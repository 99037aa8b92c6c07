import QtQuick
import QtCharts
import Mattress.Core as Core

// A chart drawn in the kit's look: no Qt chart theme colours, no drop shadow or background box,
// the kit's typeface; the owner adds the series (and its own legend and tooltips where wanted).
ChartView {
    id: root

    antialiasing: true
    backgroundColor: "transparent"
    backgroundRoundness: 0
    dropShadowEnabled: false
    legend.visible: false
    legend.font.family: Core.Palette.fontFamily
    titleFont.family: Core.Palette.fontFamily
    animationOptions: ChartView.NoAnimation
    margins.top: 0
    margins.bottom: 0
    margins.left: 0
    margins.right: 0
    Accessible.role: Accessible.Chart
}
