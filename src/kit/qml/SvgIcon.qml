import QtQuick
import Qt5Compat.GraphicalEffects
import Mattress.Core
import Mattress.Core as Core

// Draws an icon from its name: a toolkit icon ("ele-Search"), a picture address (drawn as a
// silhouette in the icon colour) or a glyph class of the icon font ("iconfont icon-wanan").
Item {
    id: root

    property string name: ""
    property real size: 14
    /// Empty: glyphs take the regular text colour and pictures keep their own colours.
    property string color: ""
    readonly property color inkColor: color.length > 0 ? color : Core.Palette.textRegular

    readonly property string kind: {
        const n = name.trim();
        if (n.length === 0)
            return "";
        if (n.startsWith("ele-"))
            return "ele";
        const pictures = ["https", "http", "/src", "/assets", "data:image", "/", "app:", "qrc:", "file:"];
        for (let i = 0; i < pictures.length; ++i) {
            if (n.startsWith(pictures[i]))
                return "picture";
        }
        return "glyph";
    }

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Loader {
        anchors.centerIn: parent
        sourceComponent: root.kind === "ele" ? eleComponent
                        : root.kind === "picture" ? pictureComponent
                        : root.kind === "glyph" ? glyphComponent : null
    }

    Component {
        id: eleComponent
        EleIcon {
            name: root.name
            size: root.size
            color: root.inkColor
        }
    }

    Component {
        id: glyphComponent
        IconGlyph {
            name: root.name
            size: root.size
            color: root.inkColor
        }
    }

    Component {
        id: pictureComponent
        Item {
            width: root.size
            height: root.size
            Image {
                id: picture
                anchors.fill: parent
                source: root.name
                sourceSize: Qt.size(root.size * 2, root.size * 2)
                fillMode: Image.PreserveAspectFit
                smooth: true
                visible: false
            }
            // The picture's own colours show when no icon colour was chosen.
            ColorOverlay {
                anchors.fill: parent
                source: picture
                color: root.inkColor
                visible: root.color.length > 0
            }
            Image {
                anchors.fill: parent
                source: root.color.length > 0 ? "" : root.name
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
    }
}
