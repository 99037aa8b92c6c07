pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The recorded alarms of the feed's page, with its small pager below.
Rectangle {
    id: feed
    objectName: "alarmFeed"

    required property BoardController controller
    color: Core.Palette.backgroundBase

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: feed.controller.alarms
            delegate: Item {
                id: entry
                required property string heading
                required property string content
                required property string createTime
                width: ListView.view.width
                height: 81
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    IconGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "icon-shixinyuan"
                        color: Core.Palette.alarmMark
                    }
                    // Names and texts of the service: plain text, each cut to one line of the entry.
                    Column {
                        width: entry.width - 10 - 10 - 10 - 16
                        KitLabel {
                            objectName: "feedHeading"
                            width: parent.width
                            text: entry.heading
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.bold: true
                            height: 30
                            verticalAlignment: Text.AlignVCenter
                        }
                        KitLabel {
                            objectName: "feedContent"
                            width: parent.width
                            text: entry.content
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            bottomPadding: 5
                        }
                        KitLabel {
                            objectName: "feedTime"
                            width: parent.width
                            text: entry.createTime
                            textFormat: Text.PlainText
                            // A time cut short says nothing: a narrow feed makes it smaller instead.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            font.pixelSize: Core.FontSize.body
                        }
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Core.Palette.border }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            color: Core.Palette.backgroundBase
            KitPager {
                anchors.centerIn: parent
                pager: feed.controller.alarmPager
                full: false
            }
        }
    }
}
