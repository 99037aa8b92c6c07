pragma ComponentBehavior: Bound
import QtQuick

// A soft shadow around the item it fills, drawn as a few stacked translucent rounded rectangles.
// Shader effects draw nothing under the software renderer the client uses on machines without a
// GPU; this looks the same on every renderer and costs nothing until the region repaints.
Item {
    id: shadow

    /// How far the shadow reaches beyond the item, in pixels.
    property real blur: 12
    /// Corner radius of the item the shadow belongs to.
    property real radius: 0
    property color color: "black"
    /// Opacity where the shadow is darkest, next to the item's edge.
    property real strength: 0.12
    property real offsetX: 0
    property real offsetY: 0

    readonly property int layers: Math.max(1, Math.ceil(blur / 3))

    Repeater {
        model: shadow.layers
        delegate: Rectangle {
            required property int index
            readonly property real grow: shadow.blur * (index + 1) / shadow.layers
            x: shadow.offsetX - grow
            y: shadow.offsetY - grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: shadow.color
            // Layers add up towards the item's edge, so each carries an equal share.
            opacity: shadow.strength / shadow.layers
            antialiasing: true
        }
    }
}
