pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// One resident's card: name and place, presence with rates or the out-of-bed column, and the band
// coloured by the bed state with the four buttons. Every text and colour comes from the card model.
//
// A reading changes a few roles of one card many times a second. Every item here is made once with
// the card and only its texts, colours and visibility follow the roles: no item is created or
// destroyed by a reading, nothing is laid out by a Layout (whose cached items outlived their
// delegates when rows were rebuilt per reading), and no script runs per reading beyond bindings.
Rectangle {
    id: card

    required property int index
    required property string name
    required property string sexText
    required property string motionText
    required property string placeText
    required property bool inBed
    required property string heartText
    required property string breathText
    required property string bandColor
    required property string stateText
    required property bool stale
    required property string updatedText
    /// The icon font's family; the board loads the font once for every card.
    property string iconFamily: Core.Assets.iconFamily
    /// False while the card is well outside the board's visible area: its content then leaves the
    /// scene, so the renderer and the pointer's hover do not walk it every frame. The frame, its
    /// size and its model roles stay, so the grid keeps its places and the card is whole the moment
    /// it comes near the view.
    property bool shown: true

    signal trendRequested(int row)
    signal reportRequested(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)
    /// One of the card's buttons took the keyboard focus: the board scrolls the card into view.
    signal keyboardEntered()

    readonly property color staleColor: Core.Palette.textDisabled

    height: 200
    color: Core.Palette.backgroundBase
    radius: 2
    border.width: 1
    border.color: hover.hovered ? Core.Palette.primary : Core.Palette.borderLight
    Accessible.role: Accessible.Grouping
    Accessible.name: card.name
    // What the card shows, read out after the name: presence, rates, motion, device state and, once
    // the figures are old, since when.
    Accessible.description: card.sexText + "，" + card.placeText + "，"
                            + (card.inBed ? MonitoringTexts.inBed : MonitoringTexts.outOfBed) + "，"
                            + card.heartText + "，" + card.breathText + "，" + card.motionText + "，"
                            + card.stateText + (card.stale ? "，" + card.updatedText : "")

    HoverHandler { id: hover }

    KitShadow {
        objectName: "cardShadow"
        anchors.fill: parent
        z: -1
        visible: hover.hovered
        radius: card.radius
        blur: 8
        strength: 0.1
        offsetY: 2
    }

    // Top band: name (sex) at the left, the motion text between, room(bed) at the right. Each part
    // has a share of the width; a text that does not fit its share first gets smaller, then elided.
    Item {
        id: top
        visible: card.shown
        x: 10
        width: card.width - 20
        height: 30

        readonly property real gap: 6
        readonly property real nameRoom: Math.max(0, place.x - (motion.visible ? motion.width + 2 * gap : gap))

        KitLabel {
            id: nameText
            objectName: "cardName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, top.nameRoom - sexText.implicitWidth))
            text: card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            // A name that does not fit first gives up some size, then its end.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 14
            font.pixelSize: Core.FontSize.headline
        }
        KitLabel {
            id: sexText
            objectName: "cardSex"
            anchors.baseline: nameText.baseline
            x: Math.min(nameText.width, nameText.contentWidth)
            text: "(" + card.sexText + ")"
            textFormat: Text.PlainText
            font.pixelSize: 15
        }
        KitLabel {
            id: motion
            objectName: "cardMotion"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.inBed && card.motionText.length > 0
            readonly property real nameEnd: sexText.x + sexText.width
            width: Math.min(implicitWidth, Math.max(0, top.width * 0.3))
            x: nameEnd + Math.max(0, (place.x - nameEnd - width) / 2)
            text: card.motionText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            font.pixelSize: Core.FontSize.detail
        }
        KitLabel {
            id: place
            objectName: "cardPlace"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, top.width * 0.45)
            x: top.width - width
            text: card.placeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            font.pixelSize: Core.FontSize.headline
        }
    }

    // Middle band: in bed, three columns spread evenly; out of bed, the one "离床" column. Both sets
    // exist all the time; a change of the bed state only swaps which one is visible.
    Item {
        id: middle
        visible: card.shown
        objectName: "cardMiddle"
        y: 30
        width: card.width
        height: 140

        Figure {
            objectName: "inBedFigure"
            visible: card.inBed
            slot: 0; slots: 3
            glyph: "icon-shuijue"
            glyphColor: Core.Palette.primary
            label: MonitoringTexts.inBed
        }
        Figure {
            objectName: "heartFigure"
            visible: card.inBed
            slot: 1; slots: 3
            glyph: "icon-xinlv"
            glyphColor: "red"
            label: card.heartText
            greyed: card.stale
        }
        Figure {
            objectName: "breathFigure"
            visible: card.inBed
            slot: 2; slots: 3
            glyph: "icon-fei1"
            glyphColor: Core.Palette.primary
            label: card.breathText
            greyed: card.stale
        }
        Figure {
            objectName: "outOfBedFigure"
            visible: !card.inBed
            slot: 0; slots: 1
            glyph: "icon-chuang-kongxian"
            glyphColor: Core.Palette.textRegular
            label: MonitoringTexts.outOfBed
        }
    }

    // Bottom band: the state text (and the age of the figures when they are old) at the left, the
    // four buttons at the right.
    Rectangle {
        objectName: "band"
        visible: card.shown
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.margins: 1
        height: 30
        color: card.bandColor

        KitLabel {
            id: stateLabel
            objectName: "cardState"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            // While the age note shows, the two share the room left of the buttons.
            readonly property real room: Math.max(0, buttons.x - x - 6)
            width: Math.min(implicitWidth, card.stale ? room * 0.55 : room)
            text: card.stateText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            color: Core.Palette.textOnFill
            font.pixelSize: Core.FontSize.body
        }
        KitLabel {
            objectName: "cardUpdated"
            visible: card.stale
            x: stateLabel.x + Math.min(stateLabel.width, stateLabel.contentWidth) + 6
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, buttons.x - x - 6))
            text: card.updatedText
            textFormat: Text.PlainText
            // Short of room the note gets smaller, then loses its short start ("更新于"): the time is
            // what counts.
            elide: Text.ElideLeft
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            color: Core.Palette.textOnFill
            font.pixelSize: Core.FontSize.small
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            BandButton {
                objectName: "trendButton"
                glyph: "icon-zhexianjiantou"
                accessibleName: MonitoringTexts.trend
                onClicked: card.trendRequested(card.index)
            }
            BandButton {
                objectName: "reportButton"
                glyph: "icon-wanan"
                accessibleName: MonitoringTexts.sleepReport
                onClicked: card.reportRequested(card.index)
            }
            BandButton {
                objectName: "editButton"
                glyph: "icon-shezhi"
                accessibleName: MonitoringTexts.edit
                onClicked: card.editRequested(card.index)
            }
            BandButton {
                objectName: "deleteButton"
                glyph: "icon-shanchu"
                accessibleName: MonitoringTexts.remove
                onClicked: card.deleteRequested(card.index)
            }
        }
    }

    // One column of the middle band: a 40 px glyph over a line of text, centred in its share of the
    // band's width.
    component Figure: Item {
        id: figure
        property int slot: 0
        property int slots: 1
        property string glyph
        property color glyphColor
        property string label
        property bool greyed: false

        width: middle.width / slots
        x: slot * width
        height: middle.height

        Column {
            anchors.centerIn: parent
            width: figure.width
            spacing: 4
            Text {
                width: parent.width
                height: 40
                text: Assets.iconText(figure.glyph)
                font.family: card.iconFamily
                font.pixelSize: 40
                color: figure.glyphColor
                opacity: figure.greyed ? 0.4 : 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                renderType: Text.QtRendering
                Accessible.ignored: true
            }
            KitLabel {
                objectName: "figureLabel"
                width: parent.width
                leftPadding: 4
                rightPadding: 4
                text: figure.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                // Narrow cards (six a row beside the feed) shrink the line rather than cut the unit.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                horizontalAlignment: Text.AlignHCenter
                color: figure.greyed ? card.staleColor : Core.Palette.textPrimary
                font.pixelSize: Core.FontSize.body
            }
        }
    }

    // A white glyph at 14 px in an 18 px wide borderless button, reachable with Tab; its ring is
    // white, as the band under it takes any of the state colours.
    component BandButton: KitIconButton {
        width: 18
        height: 18
        font.family: card.iconFamily
        font.pixelSize: Core.FontSize.body
        color: Core.Palette.textOnFill
        ringColor: Core.Palette.textOnFill
        onVisualFocusChanged: if (visualFocus) card.keyboardEntered()
    }
}
