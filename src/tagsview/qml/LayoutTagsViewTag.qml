pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core
import Mattress.TagsView
import Mattress.Kit

// One tag of the bar in one of the three looks.
Item {
    id: tag
    objectName: "tagItem"

    required property int index
    required property var model
    readonly property var record: model.tag
    readonly property string title: model.title
    readonly property string icon: model.icon
    readonly property bool affix: model.affix
    readonly property bool active: model.active

    property TagsViewController controller: null
    property string tagsStyle: "tags-style-five"
    property bool showIcons: false

    readonly property bool styleOne: tagsStyle === "tags-style-one"
    readonly property bool styleFive: tagsStyle === "tags-style-five"
    readonly property bool hovered: hover.hovered
    readonly property bool closable: !affix && (styleOne ? active : true)
    readonly property int sidePadding: styleOne ? 15 : (styleFive ? 20 : 15)

    signal contextMenuAsked(var tag, real windowX, real windowY)

    // Closing removes this delegate: let the pointer event that asked for it finish first.
    function closeLater() {
        const record = tag.record;
        const target = tag.controller;
        Qt.callLater(() => target.close(record));
    }
    signal dragMoved(int from, real sceneX)
    /// The active tag changed its width (its icons are laid out a frame later than it became active).
    signal activeResized()
    onWidthChanged: if (active) activeResized()

    width: content.implicitWidth + 2 * sidePadding
    z: drag.active ? 3 : (active ? 2 : 1)

    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selected: active

    readonly property color textColor: {
        if (styleOne)
            return active ? Core.Palette.textOnFill : (hovered ? Core.Palette.primary : Core.Palette.textRegular);
        if (styleFive)
            return active ? Core.Palette.primary : Core.Palette.textRegular;
        return active || hovered ? Core.Palette.primary : Core.Palette.textRegular;
    }

    // "tags-style-one": a chip.
    Rectangle {
        visible: tag.styleOne
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 26
        radius: 2
        color: tag.active ? Core.Palette.primary : (tag.hovered ? Core.Palette.primaryLight9 : "transparent")
        border.width: 1
        border.color: tag.active || tag.hovered ? Core.Palette.primary : Core.Palette.borderLighter
    }

    // "tags-style-five": a tab standing on the bar's bottom edge with flared bottom corners.
    Canvas {
        id: tab
        visible: tag.styleFive && (tag.active || tag.hovered)
        anchors.fill: parent
        readonly property color fill: Core.Palette.primaryLight9
        onFillChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onVisibleChanged: if (visible) requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = 8, w = width, h = height, left = 15 - r, right = w - 15 + r;
            ctx.fillStyle = fill;
            ctx.beginPath();
            ctx.moveTo(left - r, h);
            ctx.arcTo(left, h, left, h - r, r);
            ctx.lineTo(left, 4 + r);
            ctx.arcTo(left, 4, left + r, 4, r);
            ctx.lineTo(right - r, 4);
            ctx.arcTo(right, 4, right, 4 + r, r);
            ctx.lineTo(right, h - r);
            ctx.arcTo(right, h, right + r, h, r);
            ctx.closePath();
            ctx.fill();
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 0

        // The active tag's marker, with a gap before the title (a Row ignores a child's own x).
        Item {
            visible: tag.active && !tag.styleFive
            width: visible ? 17 : 0
            height: 12
            anchors.verticalCenter: parent.verticalCenter
            SvgIcon {
                objectName: "tagMarker"
                name: "iconfont icon-webicon318"
                size: 12
                color: String(tag.textColor)
            }
        }
        Item {
            visible: !tag.active && tag.showIcons && tag.icon.length > 0
            width: visible ? 19 : 0
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            SvgIcon {
                name: tag.icon
                size: 14
                color: String(tag.textColor)
            }
        }
        Text {
            objectName: "tagTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: tag.title
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.pixelSize: Core.FontSize.body
            color: tag.textColor
            Accessible.ignored: true
        }
        Item {
            visible: tag.active && !tag.styleFive
            width: visible ? 19 : 0
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            KitIconButton {
                objectName: "tagRefresh"
                x: 5
                width: 14
                height: 14
                accessibleName: TagsTexts.refresh
                onClicked: tag.controller.refresh()
                contentItem: Item {
                    SvgIcon {
                        anchors.centerIn: parent
                        name: "ele-RefreshRight"
                        size: 14
                        color: tag.textColor
                    }
                }
            }
        }
        Item {
            visible: tag.closable
            width: visible ? 19 : 0
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            KitIconButton {
                id: closeIcon
                objectName: "tagClose"
                x: 5
                width: 14
                height: 14
                accessibleName: TagsTexts.close
                onClicked: tag.closeLater()
                background: Rectangle {
                    radius: 7
                    color: closeIcon.hovered ? Core.Palette.primaryLight3 : "transparent"
                }
                contentItem: Item {
                    SvgIcon {
                        anchors.centerIn: parent
                        name: "ele-Close"
                        size: 12
                        color: closeIcon.hovered ? Core.Palette.textOnFill : tag.textColor
                    }
                }
            }
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onTapped: (eventPoint, button) => {
            if (button === Qt.RightButton) {
                const p = tag.mapToItem(null, eventPoint.position.x, eventPoint.position.y);
                tag.contextMenuAsked(tag.record, p.x, p.y);
            } else {
                tag.controller.open(tag.index);
            }
        }
    }
    // A middle press closes the tag (never an affix one).
    TapHandler {
        acceptedButtons: Qt.MiddleButton
        gesturePolicy: TapHandler.WithinBounds
        onPressedChanged: if (pressed && !tag.affix) tag.closeLater()
    }
    DragHandler {
        id: drag
        enabled: tag.controller !== null && tag.controller.sortable
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onCentroidChanged: if (active) tag.dragMoved(tag.index, centroid.scenePosition.x)
        onActiveChanged: if (!active) tag.controller.dropped()
    }
}
