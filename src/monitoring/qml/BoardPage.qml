pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The monitoring board: header, live-channel banner, the card grid with its pager and the alarm
// feed, plus the dialogs, the alarm modal and the alarm notifications. Rules live in BoardController.
Item {
    id: page
    objectName: "boardPage"

    BoardController {
        id: controller
        objectName: "boardController"
        client: App.client
        stores: App.stores
        session: App.session
        account: App.account
        notifier: App.notifier
        loadingScreen: App.loading
        speaker: App.speaker
        attention: App.attention
        staleAfterSeconds: App.staleAfterSeconds
        remindUnacknowledgedMinutes: App.remindUnacknowledgedMinutes
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 0

        BoardHeader {
            objectName: "boardHeader"
            // Above the banner and the cards that follow it, so the account drop-down opens over them.
            z: 1
            Layout.fillWidth: true
            Layout.preferredHeight: 90
            Layout.bottomMargin: 10
            controller: controller
            onAddRequested: page.withDialog(editorLoader, d => d.openDialog(OperateType.INSERT, null))
            onLogoutRequested: logoutBox.open()
            onUnacknowledgedRequested: unacknowledgedDialog.open()
        }

        ConnectionBanner {
            Layout.fillWidth: true
            controller: controller
        }

        // The split between the list (100 % or 80 %) and the alarm feed is fixed, not negotiated
        // by a layout, so the cards never push the feed out of the window.
        Item {
            id: contentRow
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                id: residentList
                // The list takes what the header and the connection banner leave, so the pager band
                // stays whole inside the window.
                x: 0
                width: controller.alarmPanelVisible ? contentRow.width * 0.8 : contentRow.width
                height: contentRow.height
                spacing: 0

                Flickable {
                    id: cardArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    contentHeight: cardGrid.height + 5
                    interactive: !controller.loading
                    boundsBehavior: Flickable.StopAtBounds

                    // 24-column grid with a 15 px gutter; the window width picks the cards a row.
                    readonly property int perRow: page.Window.width >= 1920 ? 6
                                                : page.Window.width >= 1200 ? 4
                                                : page.Window.width >= 992 ? 3
                                                : page.Window.width >= 768 ? 2 : 1

                    // 15 px between cards of a row, 5 px below each card.
                    Grid {
                        id: cardGrid
                        objectName: "cardGrid"
                        x: 10
                        width: cardArea.width - 10
                        columns: cardArea.perRow
                        columnSpacing: 15
                        rowSpacing: 5

                        Repeater {
                            model: controller.cards
                            delegate: ResidentCard {
                                objectName: "residentCard"
                                width: Math.floor((cardGrid.width - (cardArea.perRow - 1) * cardGrid.columnSpacing) / cardArea.perRow)
                                iconFamily: Core.Assets.iconFamily
                                // On screen and one row either side: Tab always has a whole card to go
                                // to next, which then scrolls itself into view.
                                shown: y + 2 * (height + cardGrid.rowSpacing) >= cardArea.contentY
                                       && y - height - cardGrid.rowSpacing <= cardArea.contentY + cardArea.height
                                onTrendRequested: (row) => page.withDialog(trendDialogLoader, d => d.openDialog(controller.cards.record(row)))
                                onReportRequested: (row) => page.withDialog(sleepReportLoader, d => d.openDialog(controller.cards.record(row)))
                                onEditRequested: (row) => page.withDialog(editorLoader, d => d.openDialog(OperateType.UPDATE, controller.cards.record(row)))
                                onDeleteRequested: (row) => controller.confirmDelete(row)
                                // Tab may lead to a card below the fold: bring it into view.
                                onKeyboardEntered: {
                                    if (y < cardArea.contentY)
                                        cardArea.contentY = y;
                                    else if (y + height > cardArea.contentY + cardArea.height)
                                        cardArea.contentY = Math.min(y + height + 5 - cardArea.height,
                                                                     Math.max(0, cardArea.contentHeight - cardArea.height));
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.rightMargin: 15
                    Layout.preferredHeight: 50
                    color: Core.Palette.backgroundBase

                    // Centred in the band, but never under the alarm-feed block at its right end.
                    KitPager {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Math.max(0, Math.min((parent.width - width) / 2, parent.width - 132 - width))
                        pager: controller.pager
                        full: true
                    }

                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 120
                        spacing: 10
                        KitLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: MonitoringTexts.alarmRecords
                            font.pixelSize: Core.FontSize.body
                        }
                        KitIconButton {
                            objectName: "alarmToggle"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            accessibleName: MonitoringTexts.alarmRecords
                            Accessible.checkable: true
                            Accessible.checked: controller.alarmPanelVisible
                            contentItem: IconGlyph {
                                name: "icon-alarm-full"
                                size: 40
                                color: "#e9200d"
                            }
                            onClicked: controller.toggleAlarmPanel()
                        }
                    }
                }
            }

            AlarmFeed {
                x: residentList.width
                width: contentRow.width - residentList.width
                height: residentList.height - 50
                visible: controller.alarmPanelVisible
                controller: controller
            }
        }
    }

    // Over the cards, the pager and the feed, under the header: a service that does not answer keeps
    // the list loading for up to a minute, and the account menu (sign-out) must stay in reach.
    LoadingOverlay {
        objectName: "loadingOverlay"
        parent: contentRow
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        active: controller.loading
        text: MonitoringTexts.loading
    }

    // Drawn above every dialog and modal layer, the alarm modal included (it places itself).
    AlarmNotificationStack {
        model: controller.notifications
        unacknowledged: controller.unacknowledged
        locked: App.stores.themeConfig.isLockScreen && App.stores.themeConfig.lockScreenTime <= 1
        // Locked, the list is shown in the alarm modal, the one dialog drawn above the lock.
        onUnacknowledgedClicked: locked ? controller.showUnacknowledgedInModal() : unacknowledgedDialog.open()
    }

    UnacknowledgedDialog {
        id: unacknowledgedDialog
        controller: controller
    }

    AlarmModal {
        controller: controller
    }

    LogoutConfirmBox {
        id: logoutBox
        controller: controller
    }

    // A dialog (the charts bring in Qt Charts) is built in the background when it is first asked
    // for and released once it has closed, so the board does not hold three dialogs it may never
    // show. An opening that comes before the dialog is ready runs as soon as it is.
    function withDialog(loader, action) {
        if (loader.item) {
            action(loader.item)
            return
        }
        loader.pending = action
        loader.active = true
    }
    component DialogLoader: Loader {
        id: dialogLoader
        property var pending: null
        active: false
        asynchronous: true
        onLoaded: {
            if (pending) {
                const action = pending
                pending = null
                action(item)
            }
        }
        // Released once the closing has run its course (not from inside the dialog's own signal),
        // unless it was opened again meanwhile.
        Timer {
            id: releaseTimer
            interval: 0
            onTriggered: {
                const dialog = dialogLoader.item as T.Popup
                if (dialog && !dialog.visible && !dialogLoader.pending)
                    dialogLoader.active = false
            }
        }
        Connections {
            target: dialogLoader.item as T.Popup
            function onClosed() { releaseTimer.restart() }
        }
    }
    // The dialogs are made by file name. The reports are a feature of their own, which the board
    // does not import; the editor is the board's, but a Component declared in this file is bound to
    // it, and Qt 6.4's Loader refuses to make a bound component.
    DialogLoader { id: editorLoader; source: Core.Assets.url("ResidentEditorDialog.qml") }
    DialogLoader { id: sleepReportLoader; source: Core.Assets.url("SleepReportDialog.qml") }
    DialogLoader { id: trendDialogLoader; source: Core.Assets.url("VitalTrendDialog.qml") }
    Connections {
        target: editorLoader.item
        function onRefresh() { controller.getTableData() }
    }
}
