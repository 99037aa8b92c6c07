pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Kit

// The full-window loading screen: one layer per pending `start` of the loading-screen state,
// each a white sheet with a nine-square pulse in the middle. While any layer is shown the
// interface underneath takes no input.
Item {
    id: root

    anchors.fill: parent

    Repeater {
        model: LoadingScreen.layers

        delegate: Rectangle {
            id: layer
            anchors.fill: parent
            color: Core.Palette.backgroundBase
            Accessible.role: Accessible.Animation
            Accessible.name: KitTexts.loading

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => { wheel.accepted = true; }
            }
            Keys.onPressed: (event) => { event.accepted = true; }

            Grid {
                anchors.centerIn: parent
                width: 80
                height: 80
                columns: 3

                Repeater {
                    // Start delays in ms, squares 1-9 row by row from the top left: the wave
                    // runs from the bottom left corner to the top right one.
                    model: [200, 300, 400, 100, 200, 300, 0, 100, 200]

                    delegate: Item {
                        id: cell
                        required property int modelData
                        width: 80 / 3
                        height: 80 / 3

                        Rectangle {
                            id: square
                            anchors.fill: parent
                            radius: 1
                            color: Core.Palette.primary
                            antialiasing: true

                            SequentialAnimation {
                                running: true
                                PauseAnimation { duration: cell.modelData }
                                SequentialAnimation {
                                    loops: Animation.Infinite
                                    // 1.2 s: gone at 35 %, whole again at 70 %, resting to 100 %.
                                    NumberAnimation { target: square; property: "scale"; from: 1; to: 0; duration: 420; easing.type: Easing.InOutQuad }
                                    NumberAnimation { target: square; property: "scale"; from: 0; to: 1; duration: 420; easing.type: Easing.InOutQuad }
                                    PauseAnimation { duration: 360 }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
