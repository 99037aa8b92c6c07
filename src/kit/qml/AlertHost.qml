pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Kit

// Draws the notifier's alerts and confirmation boxes as modal boxes and reports each answer
// back through Notifier.resolve(id, accepted). A box that is closed without its confirm button
// answers false.
Item {
    id: root

    anchors.fill: parent

    function indexOf(boxId) {
        for (let i = 0; i < boxes.count; ++i) {
            if (boxes.get(i).boxId === boxId)
                return i;
        }
        return -1;
    }

    function remove(boxId) {
        const i = indexOf(boxId);
        if (i >= 0)
            boxes.remove(i);
    }

    Connections {
        target: Notifier
        function onAlertRequested(id, title, text) {
            boxes.append({ boxId: id, title: title, text: text, confirmText: KitTexts.ok, cancelText: "",
                           showCancel: false, kind: "", gone: false });
        }
        function onConfirmRequested(id, title, text, confirmText, cancelText) {
            boxes.append({ boxId: id, title: title, text: text,
                           confirmText: confirmText.length > 0 ? confirmText : KitTexts.ok,
                           cancelText: cancelText.length > 0 ? cancelText : KitTexts.cancel, showCancel: true,
                           // A confirmation asks before something that cannot be taken back.
                           kind: "warning", gone: false });
        }
        // Answered here or elsewhere: the box closes and leaves once it has faded out.
        function onDismissed(id, accepted) {
            const i = root.indexOf(id);
            if (i >= 0)
                boxes.setProperty(i, "gone", true);
        }
    }

    ListModel { id: boxes }

    // What was said before this host existed comes now that it listens.
    Component.onCompleted: Notifier.showHeld()

    Repeater {
        model: boxes
        delegate: Item {
            id: holder
            required property int boxId
            required property string title
            required property string text
            required property string confirmText
            required property string cancelText
            required property bool showCancel
            required property string kind
            required property bool gone

            KitMessageBox {
                id: box
                title: holder.title
                text: holder.text
                confirmText: holder.confirmText
                cancelText: holder.cancelText
                showCancel: holder.showCancel
                type: holder.kind
                readonly property bool gone: holder.gone
                onGoneChanged: if (gone) close()
                onAnswered: (accepted) => Notifier.resolve(holder.boxId, accepted)
                onClosed: root.remove(holder.boxId)
                Component.onCompleted: open()
            }
        }
    }
}
