import QtQuick
import Mattress.Host

// The main page: the application root fills the window.
AppRoot {
    objectName: "app"
}
