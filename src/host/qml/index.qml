import QtQuick
import "assets"

// The main page: the application root fills the window.
AppRoot {
    objectName: "app"
}
