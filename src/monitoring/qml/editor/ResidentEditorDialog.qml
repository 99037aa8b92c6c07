import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// The resident editor ("新增" / "修改"). The board opens it with openDialog(type, record) and reloads
// its page on refresh(). Every rule lives in the EditorController; this view lays the form out.
KitDialog {
    id: dialog

    readonly property alias editor: editor
    /// A save succeeded.
    signal refresh()

    /// @p type: OperateType.INSERT (no record) or OperateType.UPDATE with the card's record.
    function openDialog(type, record) {
        editor.openDialog(type, record ? record : ({}));
    }

    title: editor.title
    width: Math.min(869, (parent ? parent.width : 869) - 16)
    topShare: 0.05
    closeOnClickModal: true
    padding: 20
    topPadding: 10
    bottomPadding: 10

    EditorController {
        id: editor
        client: App.client
        notifier: App.notifier
        onRefresh: dialog.refresh()
        onIsShowDialogChanged: editor.isShowDialog ? dialog.open() : dialog.close()
    }
    onClosed: editor.close()
    // The form is built and enabled once the record is in: the keyboard starts at its first field.
    onOpened: if (editor.ready) dialog.focusFirstField()
    Connections {
        target: editor
        function onStateChanged() {
            if (editor.ready && dialog.opened && !dialog.bodyHasFocus())
                Qt.callLater(dialog.focusFirstField) // qmllint disable type
        }
    }
    // Tab may land on a field below the fold: it is scrolled into view before it takes the typing.
    Connections {
        target: dialog.opened ? scroller.Window.window : null
        function onActiveFocusItemChanged() {
            dialog.reveal(scroller.Window.activeFocusItem);
        }
    }

    readonly property int labelWidth: 140
    // A popup has no window of its own: its parent is the window-wide overlay.
    readonly property real windowWidth: parent ? parent.width : 1024

    contentItem: Flickable {
        id: scroller
        objectName: "editorScroller"
        implicitHeight: Math.min(form.layoutHeight + 10,
                                 (dialog.parent ? dialog.parent.height : 800) * 0.9 - 140)
        contentHeight: form.layoutHeight + 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: T.ScrollBar {
            width: 6
            visible: scroller.contentHeight > scroller.height
            contentItem: Rectangle { radius: 3; color: Core.Palette.borderLight }
        }

        KitGridRow {
            id: form
            width: scroller.width - 10
            gutter: 35
            breakpointWidth: dialog.windowWidth
            enabled: editor.ready
            opacity: editor.ready ? 1 : 0.4

            Repeater {
                model: editor.fields
                delegate: KitGridCol {
                    id: cell
                    required property var modelData
                    readonly property string key: modelData.key
                    span: 24
                    md: modelData.fullRow ? 24 : 12
                    cellHeight: Core.Palette.controlHeight + 25

                    KitLabel {
                        id: label
                        width: dialog.labelWidth
                        height: Core.Palette.controlHeight
                        rightPadding: 12
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.StyledText
                        text: (cell.modelData.required ? "<font color=\"" + Core.Palette.danger + "\">*</font> " : "")
                              + cell.modelData.label
                        font.pixelSize: Core.Palette.fontSize
                        color: Core.Palette.textRegular
                        elide: Text.ElideLeft
                        Accessible.role: Accessible.StaticText
                        Accessible.name: cell.modelData.label
                    }
                    Loader {
                        x: dialog.labelWidth
                        width: cell.width - dialog.labelWidth
                        sourceComponent: cell.modelData.control === "number" ? numberControl
                                         : cell.modelData.control === "radio" ? radioControl
                                         : cell.modelData.control === "select" ? selectControl
                                         : cell.modelData.control === "date" ? dateControl
                                         : cell.modelData.control === "timeRange" ? timeControl
                                         : cell.modelData.control === "age" ? ageControl : textControl
                    }

                    Component {
                        id: textControl
                        KitTextField {
                            text: editor.form[cell.key] !== undefined ? editor.form[cell.key] : ""
                            placeholderText: cell.modelData.placeholder
                            accessibleName: cell.modelData.label
                            clearable: true
                            rules: []
                            errorMessage: editor.errors[cell.key] !== undefined ? editor.errors[cell.key] : ""
                            onTextEdited: editor.setValue(cell.key, text)
                            onEditingFinished: editor.validateField(cell.key)
                        }
                    }
                    Component {
                        id: ageControl
                        KitTextField {
                            // Qt 6.4's qmllint takes a map's keys for missing properties.
                            text: editor.form.age !== undefined ? editor.form.age : "" // qmllint disable type
                            placeholderText: cell.modelData.placeholder
                            accessibleName: cell.modelData.label
                            enabled: false
                        }
                    }
                    Component {
                        id: radioControl
                        KitRadioGroup {
                            model: editor.sexOptions
                            value: editor.form[cell.key]
                            errorMessage: editor.errors[cell.key] !== undefined ? editor.errors[cell.key] : ""
                            onPicked: (v) => { editor.setValue(cell.key, v); editor.validateField(cell.key); }
                        }
                    }
                    Component {
                        id: selectControl
                        KitSelect {
                            objectName: "field-" + cell.key
                            model: editor.statusOptions
                            value: editor.form[cell.key] ? editor.form[cell.key] : undefined
                            placeholderText: cell.modelData.placeholder
                            accessibleName: cell.modelData.label
                            errorMessage: editor.errors[cell.key] !== undefined ? editor.errors[cell.key] : ""
                            onPicked: (v) => { editor.setValue(cell.key, v === undefined ? "" : v); editor.validateField(cell.key); }
                        }
                    }
                    Component {
                        id: dateControl
                        Item {
                            height: Core.Palette.controlHeight
                            KitDatePicker {
                                objectName: "field-" + cell.key
                                width: 240
                                // Qt 6.4's qmllint takes a map's keys for missing properties.
                                date: editor.form.birthday !== undefined ? editor.form.birthday : "" // qmllint disable type
                                placeholderText: cell.modelData.placeholder
                                onDatePicked: (d) => editor.setValue(cell.key, d)
                            }
                        }
                    }
                    Component {
                        id: timeControl
                        Row {
                            spacing: 0
                            KitTimeChooser {
                                objectName: "field-" + cell.key
                                width: 100
                                time: editor.form[cell.key] !== undefined ? editor.form[cell.key] : ""
                                placeholderText: cell.modelData.placeholder
                                accessibleName: cell.modelData.placeholder
                                onTimePicked: (t) => editor.setValue(cell.key, t)
                            }
                            KitLabel {
                                text: " - "
                                height: Core.Palette.controlHeight
                                verticalAlignment: Text.AlignVCenter
                                color: Core.Palette.textRegular
                                font.pixelSize: Core.FontSize.body
                            }
                            KitTimeChooser {
                                objectName: "field-" + cell.modelData.endKey
                                width: 100
                                time: editor.form[cell.modelData.endKey] !== undefined ? editor.form[cell.modelData.endKey] : ""
                                placeholderText: cell.modelData.endPlaceholder
                                accessibleName: cell.modelData.endPlaceholder
                                // Only the midday period must end after it begins; the night runs past midnight.
                                disabledThrough: cell.modelData.endKey === "noonSleepEndTime" ? editor.noonEndDisabledThrough : -1
                                onTimePicked: (t) => editor.setValue(cell.modelData.endKey, t)
                            }
                        }
                    }
                    Component {
                        id: numberControl
                        Row {
                            spacing: 10
                            KitNumberBox {
                                objectName: "field-" + cell.key
                                width: 180
                                value: editor.form[cell.key]
                                unit: cell.modelData.unit
                                accessibleName: cell.modelData.label
                                errorMessage: editor.errors[cell.key] !== undefined ? editor.errors[cell.key] : ""
                                onValueEdited: (v) => editor.setValue(cell.key, v === undefined ? "" : v)
                                onBlurred: editor.validateField(cell.key)
                            }
                            Repeater {
                                model: cell.modelData.arrows === "up2" ? 2 : cell.modelData.arrows === "" ? 0 : 1
                                delegate: Text {
                                    height: Core.Palette.controlHeight
                                    verticalAlignment: Text.AlignVCenter
                                    text: cell.modelData.arrows === "down" ? "\u2193" : "\u2191"
                                    color: cell.modelData.arrows === "down" ? Core.Palette.limitLow : Core.Palette.limitHigh
                                    font.pixelSize: Core.FontSize.headline
                                    font.bold: true
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }
        }

        KitLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            visible: !editor.ready
            text: editor.statusText
            color: editor.loadFailed ? Core.Palette.danger : Core.Palette.textSecondary
            font.pixelSize: Core.FontSize.subtitle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    buttons: [
        KitButton {
            text: MonitoringTexts.editorCancel
            onClicked: editor.close()
        },
        KitButton {
            objectName: "saveButton"
            text: MonitoringTexts.editorSave
            type: "primary"
            busy: editor.saving
            // Off once this opening's record is saved: the dialog is still fading out then.
            enabled: editor.ready && !editor.saved
            onClicked: editor.onSubmit()
        }
    ]
}
