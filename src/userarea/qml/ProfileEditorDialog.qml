pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.UserArea
import Mattress.Kit

// "修改信息": the signed-in operator's account record, loaded afresh at every opening and sent back
// whole. Two columns from 768 px of window width, one below.
KitDialog {
    id: dialog
    objectName: "profileEditor"

    readonly property alias editor: editor
    readonly property var form: editor.form
    readonly property bool twoColumns: (parent ? parent.width : 1024) >= 768

    title: UserAreaTexts.editProfile
    width: Math.min(769, (parent ? parent.width : 769) - 32)

    ProfileEditor {
        id: editor
        objectName: "profileEditorController"
        session: App.session
        client: App.client
        notifier: App.notifier
        onLoaded: dialog.open()
        onSaved: dialog.close()
    }

    function text(field) {
        const v = dialog.form[field]
        return v === undefined || v === null ? "" : String(v)
    }

    Column {
        width: dialog.availableWidth
        spacing: 20

        Grid {
            id: grid
            width: parent.width
            columns: dialog.twoColumns ? 2 : 1
            columnSpacing: 35
            rowSpacing: 20
            readonly property real cellWidth: dialog.twoColumns ? (width - 35) / 2 : width

            FieldRow {
                label: UserAreaTexts.username
                KitTextField {
                    objectName: "profile-username"
                    width: parent.width
                    size: "default"
                    readOnly: true
                    placeholderText: UserAreaTexts.usernamePlaceholder
                    accessibleName: UserAreaTexts.username
                    text: dialog.text("username")
                    errorMessage: editor.usernameError
                    onEditingFinished: editor.validate()
                }
            }
            FieldRow {
                label: UserAreaTexts.password
                KitPasswordField {
                    objectName: "profile-password"
                    width: parent.width
                    size: "default"
                    clearable: true
                    placeholderText: UserAreaTexts.passwordPlaceholder
                    accessibleName: UserAreaTexts.password
                    text: dialog.text("password")
                    onTextEdited: editor.setField("password", text)
                    onCleared: editor.setField("password", "")
                }
            }
            Repeater {
                model: [{ field: "nickname", label: UserAreaTexts.nickname, placeholder: UserAreaTexts.nicknamePlaceholder },
                        { field: "realname", label: UserAreaTexts.realname, placeholder: UserAreaTexts.realnamePlaceholder },
                        { field: "phone", label: UserAreaTexts.phone, placeholder: UserAreaTexts.phonePlaceholder }]
                delegate: FieldRow {
                    id: textRow
                    required property var modelData
                    label: modelData.label
                    KitTextField {
                        objectName: "profile-" + textRow.modelData.field
                        width: parent.width
                        size: "default"
                        clearable: true
                        placeholderText: textRow.modelData.placeholder
                        accessibleName: textRow.modelData.label
                        text: dialog.text(textRow.modelData.field)
                        errorMessage: textRow.modelData.field === "phone" ? editor.phoneError : ""
                        onTextEdited: editor.setField(textRow.modelData.field, text)
                        onCleared: editor.setField(textRow.modelData.field, "")
                    }
                }
            }
            FieldRow {
                label: UserAreaTexts.sex
                KitSelect {
                    objectName: "profile-sex"
                    width: parent.width
                    size: "default"
                    clearable: true
                    placeholderText: UserAreaTexts.sexPlaceholder
                    accessibleName: UserAreaTexts.sex
                    model: [{ label: UserAreaTexts.male, value: "man" }, { label: UserAreaTexts.female, value: "woman" }]
                    value: dialog.text("sex") === "" ? undefined : dialog.text("sex")
                    onPicked: v => editor.setField("sex", v === undefined ? "" : v)
                }
            }
            FieldRow {
                label: UserAreaTexts.email
                KitTextField {
                    objectName: "profile-email"
                    width: parent.width
                    size: "default"
                    clearable: true
                    placeholderText: UserAreaTexts.emailPlaceholder
                    accessibleName: UserAreaTexts.email
                    text: dialog.text("email")
                    errorMessage: editor.emailError
                    onTextEdited: editor.setField("email", text)
                    onCleared: editor.setField("email", "")
                }
            }
            FieldRow {
                label: UserAreaTexts.birthday
                KitDatePicker {
                    objectName: "profile-birthday"
                    width: parent.width
                    size: "default"
                    placeholderText: UserAreaTexts.birthdayPlaceholder
                    date: dialog.text("birthday")
                    onDatePicked: d => editor.setField("birthday", d)
                }
            }
        }

        FieldRow {
            width: parent.width
            label: UserAreaTexts.remark
            Rectangle {
                width: parent.width
                height: 80
                radius: 4
                color: Core.Palette.backgroundBase
                border.color: remark.activeFocus ? Core.Palette.primary : Core.Palette.border
                T.TextArea {
                    id: remark
                    objectName: "profile-remark"
                    anchors.fill: parent
                    padding: 8
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    placeholderText: UserAreaTexts.remarkPlaceholder
                    placeholderTextColor: Core.Palette.textPlaceholder
                    color: Core.Palette.textRegular
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: Core.FontSize.body
                    text: dialog.text("remark")
                    Accessible.name: UserAreaTexts.remark
                    onTextChanged: {
                        if (length > 150)
                            remove(150, length)
                        if (activeFocus)
                            editor.setField("remark", text)
                    }
                }
                Text {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 4
                    text: remark.length + " / 150"
                    color: Core.Palette.textPlaceholder
                    font.pixelSize: Core.FontSize.small
                }
            }
        }
    }

    buttons: [
        KitButton {
            objectName: "profileCancel"
            size: "default"
            text: UserAreaTexts.cancel
            onClicked: dialog.close()
        },
        KitButton {
            objectName: "profileSave"
            size: "default"
            type: "primary"
            busy: editor.busy
            text: UserAreaTexts.save
            onClicked: editor.save()
        }
    ]

    // A 90 px label and its control.
    component FieldRow: Row {
        id: fieldRow
        property string label: ""
        readonly property real fieldWidth: width - 90
        default property alias control: holder.data
        width: grid.cellWidth
        KitLabel {
            width: 90
            height: 32
            rightPadding: 12
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: fieldRow.label
            color: Core.Palette.textRegular
            font.pixelSize: Core.FontSize.body
        }
        Item {
            id: holder
            width: parent.width - 90
            height: childrenRect.height
        }
    }
}
