import QtQuick
import Mattress.Core as Core

// The header: the nav bars, i.e. the top bar and, outside "classic" and with `isTagsview` on,
// the tags bar when this build has one.
Column {
    id: header
    objectName: "layoutHeader"

    property string arrangement: "defaults"
    property Item frameRoot: null
    readonly property bool tagsShown: arrangement !== "classic" && Core.Stores.themeConfig.isTagsview
                                      && Core.Assets.has("LayoutTagsView.qml")

    LayoutBreadcrumbIndex {
        width: header.width
        arrangement: header.arrangement
    }
    Loader {
        objectName: "layoutTagsView"
        width: header.width
        active: header.tagsShown
        source: active ? Core.Assets.url("LayoutTagsView.qml") : ""
    }
}
