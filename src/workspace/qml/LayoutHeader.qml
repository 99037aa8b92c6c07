import QtQuick
import Mattress.Core as Core

// The header: the nav bars, i.e. the top bar and, outside "classic" and with `isTagsview` on,
// the tags bar when this build has one.
Column {
    id: header
    objectName: "layoutHeader"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property string arrangement: "defaults"
    property Item frameRoot: null
    readonly property bool tagsShown: arrangement !== "classic" && stores.themeConfig.isTagsview
                                      && Core.Assets.has("LayoutTagsView.qml")

    LayoutBreadcrumbIndex {
        router: header.router
        stores: header.stores
        bus: header.bus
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
