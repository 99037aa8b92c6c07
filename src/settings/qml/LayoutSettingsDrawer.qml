import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Settings
import Mattress.Workspace
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// The layout settings drawer: every control edits one field of the appearance record and the change
// is saved at once. Built at start and hidden; shown while the record's `isDrawer` is on. Its rows
// are rebuilt at every opening so they always show the record as it is.
Item {
    id: root
    objectName: "layoutSettingsDrawer"

    readonly property Core.ThemeConfigStore theme: App.stores.themeConfig
    // The rows edit fields by name, so they read the record as a map.
    readonly property var record: theme.themeConfig
    readonly property bool shown: theme.isDrawer
    readonly property alias settings: settings

    // How far the panel is out, 0 to 1: animated on opening and closing only, so a window resize
    // never sets the hidden panel sliding across the page.
    property real openness: shown ? 1 : 0
    Behavior on openness { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
    visible: openness > 0
    // Escape must reach the panel however it was opened (a click in the top bar keeps the focus there).
    onShownChanged: if (shown) panel.forceActiveFocus()
    Component.onCompleted: if (shown) panel.forceActiveFocus()

    LayoutSettings {
        id: settings
        objectName: "layoutSettings"
        stores: App.stores
        local: App.local
        credentials: App.credentials
        notifier: App.notifier
        onReloadRequested: App.reload()
    }
    // "布局配置" in the user area asks for the drawer.
    BusSubscription {
        event: "openSetingsDrawer"
        onArrived: settings.open()
    }
    // The frame's narrow mode picks a layout: it becomes the record's, the drawer closes. This drawer is
    // built in the background, so the frame may have opened, and published its first layout, before
    // it: that publication is heard late rather than lost, so a window opened narrow shows "defaults".
    BusSubscription {
        event: "layoutMobileResize"
        replayLast: true
        onArrived: payload => settings.followFrameLayout(payload && payload.layout !== undefined ? String(payload.layout) : "")
    }
    Connections {
        target: settings
        function onPublished(event) { App.bus.publish(event) }
    }
    // The start-up work, a moment after the window is built.
    Timer {
        interval: 100
        running: true
        onTriggered: settings.startUp()
    }

    // A click beside the panel closes it.
    Rectangle {
        anchors.fill: parent
        color: Core.Palette.overlay
        opacity: root.openness
        MouseArea {
            anchors.fill: parent
            enabled: root.shown
            onClicked: settings.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    FocusScope {
        id: panel
        objectName: "settingsPanel"
        width: 260
        height: root.height
        x: root.width - width * root.openness
        focus: root.shown
        Keys.onEscapePressed: settings.close()
        onActiveFocusChanged: {}

        Rectangle { anchors.fill: parent; color: Core.Palette.backgroundBase }
        MouseArea { anchors.fill: parent } // keeps clicks on the panel from reaching the mask

        Item {
            id: header
            width: parent.width
            height: 50
            KitLabel {
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: SettingsTexts.drawerTitle
                color: Core.Palette.textPrimary
                font.pixelSize: Core.FontSize.subtitle
            }
            KitIconButton {
                id: closeButton
                objectName: "settingsClose"
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                accessibleName: SettingsTexts.close
                onClicked: settings.close()
                contentItem: Item {
                    EleIcon {
                        anchors.centerIn: parent
                        name: "ele-Close"
                        size: 16
                        color: closeButton.hovered || closeButton.activeFocus ? Core.Palette.primary
                                                                              : Core.Palette.textSecondary
                    }
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: contentLoader.height + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Loader {
                id: contentLoader
                x: 15
                width: parent.width - 30
                active: root.shown
                sourceComponent: content
            }
        }
    }

    Component {
        id: content
        Column {
            id: column
            spacing: 5

            readonly property string layout: root.theme.layout

            function enabledFor(row) {
                if (row.only === "columns")
                    return layout === "columns";
                if (row.only === "notTransverse")
                    return layout !== "transverse";
                if (row.only === "classic")
                    return layout === "classic";
                if (row.only === "breadcrumb")
                    return layout !== "classic" && layout !== "transverse";
                return true;
            }

            Repeater {
                model: SettingsTexts.rows
                delegate: Item {
                    id: row
                    required property var modelData
                    readonly property bool isTitle: modelData.title !== undefined
                    readonly property bool active: column.enabledFor(modelData)
                    objectName: isTitle ? "section-" + modelData.title : "row-" + modelData.field
                    width: column.width
                    height: isTitle ? 44 : 32
                    opacity: active ? 1 : 0.5
                    enabled: active

                    // Section title: a divider line with its text at the left.
                    Item {
                        visible: row.isTitle
                        anchors.fill: parent
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: Core.Palette.borderLight
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 20
                            width: titleText.width + 20
                            height: titleText.height
                            color: Core.Palette.backgroundBase
                            KitLabel {
                                id: titleText
                                anchors.centerIn: parent
                                text: row.isTitle ? row.modelData.title : ""
                                color: Core.Palette.textPrimary
                                font.pixelSize: Core.FontSize.body
                            }
                        }
                    }

                    KitLabel {
                        visible: !row.isTitle
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - controlLoader.width - 8
                        elide: Text.ElideRight
                        text: row.isTitle ? "" : row.modelData.label
                        color: Core.Palette.textRegular
                        font.pixelSize: Core.FontSize.body
                    }

                    Loader {
                        id: controlLoader
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        active: !row.isTitle
                        sourceComponent: {
                            switch (row.modelData.kind) {
                            case "switch": return switchControl
                            case "colour": case "colourAlpha": return colourControl
                            case "number": return numberControl
                            case "text": return textControl
                            case "select": return selectControl
                            }
                            return null
                        }
                        property var rowData: row.modelData
                    }
                }
            }

            Grid {
                objectName: "layoutTiles"
                columns: 2
                width: column.width
                Repeater {
                    model: SettingsTexts.layoutTiles
                    delegate: LayoutTile {
                        required property var modelData
                        width: column.width / 2
                        layoutName: modelData.name
                        badge: modelData.badge
                        current: column.layout === modelData.name
                        onChosen: settings.switchLayout(layoutName)
                    }
                }
            }

            Rectangle {
                width: column.width
                height: notice.implicitHeight + 16
                color: Core.Palette.dark ? Core.Palette.background : Core.Palette.warningLight9
                radius: 4
                KitLabel {
                    id: notice
                    anchors.fill: parent
                    anchors.margins: 8
                    wrapMode: Text.Wrap
                    text: SettingsTexts.copyNotice
                    color: Core.Palette.warning
                    font.pixelSize: Core.FontSize.small
                }
            }
            Item { width: 1; height: 10 }
            KitButton {
                objectName: "copyConfig"
                width: column.width
                size: "default"
                type: "primary"
                iconName: "ele-DocumentCopy"
                text: SettingsTexts.copyConfig
                onClicked: settings.copyConfig()
            }
            Item { width: 1; height: 5 }
            KitButton {
                objectName: "resetDefaults"
                width: column.width
                size: "default"
                iconName: "ele-RefreshRight"
                text: SettingsTexts.resetDefaults
                onClicked: settings.resetDefaults()
            }
            Item { width: 1; height: 10 }
        }
    }

    Component {
        id: switchControl
        KitSwitch {
            id: switchField
            // The row of the loader that made this control: a property qmllint cannot see on an Item.
            readonly property var rowData: parent.rowData // qmllint disable type
            size: "small"
            accessibleName: switchField.rowData.label
            checked: root.record[switchField.rowData.field] === true
            onToggled: {
                settings.change(switchField.rowData.field, checked)
                checked = Qt.binding(() => root.record[switchField.rowData.field] === true)
            }
        }
    }
    Component {
        id: colourControl
        KitColorPicker {
            id: colourField
            // The row of the loader that made this control: a property qmllint cannot see on an Item.
            readonly property var rowData: parent.rowData // qmllint disable type
            accessibleName: colourField.rowData.label
            showAlpha: colourField.rowData.kind === "colourAlpha"
            value: root.record[colourField.rowData.field]
            onPicked: v => settings.change(colourField.rowData.field, v)
        }
    }
    Component {
        id: numberControl
        KitNumberBox {
            id: numberField
            // The row of the loader that made this control: a property qmllint cannot see on an Item.
            readonly property var rowData: parent.rowData // qmllint disable type
            width: 90
            size: "default"
            accessibleName: numberField.rowData.label
            minimum: numberField.rowData.min
            maximum: numberField.rowData.max
            value: root.record[numberField.rowData.field]
            onValueEdited: v => {
                // Whole numbers in the field's range: anything else is put back to the saved value.
                if (v === undefined || !settings.change(numberField.rowData.field, v)) {
                    value = Qt.binding(() => root.record[numberField.rowData.field]);
                    numberField.show(value);
                }
            }
        }
    }
    Component {
        id: textControl
        KitTextField {
            id: textField
            // The row of the loader that made this control: a property qmllint cannot see on an Item.
            readonly property var rowData: parent.rowData // qmllint disable type
            width: 90
            size: "default"
            accessibleName: textField.rowData.label
            text: root.record[textField.rowData.field]
            onTextEdited: settings.change(textField.rowData.field, text)
        }
    }
    Component {
        id: selectControl
        KitSelect {
            id: selectField
            // The row of the loader that made this control: a property qmllint cannot see on an Item.
            readonly property var rowData: parent.rowData // qmllint disable type
            width: 90
            size: "default"
            placeholderText: SettingsTexts.selectPlaceholder
            accessibleName: selectField.rowData.label
            model: selectField.rowData.options
            value: root.record[selectField.rowData.field]
            onPicked: v => { if (v !== undefined) settings.change(selectField.rowData.field, v) }
        }
    }
}
