import QtQuick
import Mattress.Views

// The main page: the application root fills the window.
AppRoot {
    objectName: "app"
}
