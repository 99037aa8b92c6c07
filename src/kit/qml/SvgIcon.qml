import QtQuick
import Mattress.Core as Core

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// Draws an icon from its name: a toolkit icon ("ele-Search"), a picture address (drawn as a
// silhouette in the icon colour) or a glyph class of the icon font ("iconfont icon-wanan").
// An unknown name draws nothing. Nothing here needs shaders, so the software renderer draws it too.
Item {
    id: root

    property string name: ""
    property real size: 14
    /// Empty: glyphs take the regular text colour and pictures keep their own colours. A colour or
    /// a colour name; `var`, so that a page's color property binds to it as it stands.
    property var color: ""
    readonly property bool tinted: color !== undefined && color !== null && String(color).length > 0
    readonly property color inkColor: tinted ? color : Core.Palette.textRegular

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

    // A table path ("/assets/x.png") is the packed picture, not a file next to this view.
    readonly property string pictureUrl: kind === "picture" ? String(Core.Assets.pathUrl(name.trim())) : ""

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
            // Without a colour the picture keeps its own colours.
            Image {
                anchors.fill: parent
                visible: !root.tinted
                source: visible ? root.pictureUrl : ""
                sourceSize.width: Math.round(root.size * 2)
                sourceSize.height: Math.round(root.size * 2)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            // With a colour: the picture's shape filled with it (its alpha kept, its colours dropped).
            Canvas {
                id: silhouette
                objectName: "iconSilhouette"
                anchors.fill: parent
                visible: root.tinted
                readonly property string picture: visible ? root.pictureUrl : ""
                readonly property color ink: root.inkColor
                onPictureChanged: if (picture.length > 0) loadImage(picture)
                onImageLoaded: requestPaint()
                onInkChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    if (picture.length === 0 || !isImageLoaded(picture) || width <= 0 || height <= 0)
                        return;
                    ctx.drawImage(picture, 0, 0, width, height);
                    ctx.globalCompositeOperation = "source-in";
                    ctx.fillStyle = ink;
                    ctx.fillRect(0, 0, width, height);
                }
                Component.onCompleted: if (picture.length > 0) loadImage(picture)
            }
        }
    }
}
