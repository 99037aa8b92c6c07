import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The page host: shows the page of the current route, identified by its full path, keeps the
// instances of the pages named in the cache list in force, changes pages with the chosen
// transition and re-creates the current page when the tags bar asks for it.
Item {
    id: host
    objectName: "layoutParentView"

    readonly property var theme: Core.Stores.themeConfig
    readonly property var record: theme.themeConfig
    readonly property var keepAliveStore: Core.Stores.keepALiveNames
    /// The host's own copy of `keepAliveNames`, narrowed while a page is re-created.
    property var keepAliveNameList: []
    property string refreshRouterViewKey: ""
    readonly property var cacheNames: WorkspaceRules.cacheListInForce(theme.isTagsview, keepAliveStore.cachedViews,
                                                                      keepAliveNameList)
    readonly property Item currentPage: cache.current as Item
    property var components: ({})
    property Item leaving: null
    property Item entering: null
    /// Pages still compiling in the background, each with what runs when it is ready. A host that
    /// goes while they compile (a layout change replaces the frame) stops waiting for them.
    property var waiting: []

    Component.onDestruction: {
        for (const w of waiting)
            w.component.statusChanged.disconnect(w.ready);
        waiting = [];
    }

    implicitHeight: currentPage ? currentPage.implicitHeight : 0
    clip: true

    PageCache {
        id: cache
        names: host.cacheNames
    }

    function decoded(path) {
        try {
            return decodeURIComponent(path);
        } catch (e) {
            return path;
        }
    }
    // Only pages of the frame's own routes are hosted here.
    function inFrame() {
        const matched = Core.Router.matched;
        return matched.length > 1 && matched[0].path === "/";
    }
    function routeChanged() {
        if (inFrame())
            refreshRouterViewKey = decoded(Core.Router.fullPath);
    }

    Component.onCompleted: {
        keepAliveNameList = keepAliveStore.keepAliveNames;
        routeChanged();
        Qt.callLater(() => {
            if (!host || host.record.isCacheTagsView !== true)
                return;
            const tags = Core.Stores.session.value("tagsViewList");
            const names = WorkspaceRules.keepAliveNamesOfTags(tags);
            host.keepAliveStore.delAllCachedViews();
            for (let i = 0; i < names.length; ++i)
                host.keepAliveStore.addCachedView({ name: names[i], meta: { isKeepAlive: true } });
        });
    }
    Connections {
        target: Core.Router
        function onCurrentRouteChanged() { host.routeChanged() }
    }
    onRefreshRouterViewKeyChanged: show()

    BusSubscription {
        event: "onTagsViewRefreshRouterView"
        onArrived: (fullPath) => {
            const name = Core.Router.name;
            host.keepAliveNameList = host.keepAliveStore.keepAliveNames.filter((n) => n !== name);
            host.refreshRouterViewKey = "";
            Qt.callLater(() => {
                host.refreshRouterViewKey = host.decoded(String(fullPath));
                host.keepAliveNameList = host.keepAliveStore.keepAliveNames;
            });
        }
    }

    function create(file, key, name) {
        const url = Core.Assets.url(file);
        if (String(url) === "")
            return;
        let component = components[file];
        if (!component) {
            component = Qt.createComponent(url, Component.Asynchronous);
            components[file] = component;
        }
        const make = () => {
            if (host.refreshRouterViewKey !== key || cache.cached(key))
                return;
            if (component.status !== Component.Ready) {
                console.warn("page", file, "failed:", component.errorString());
                return;
            }
            const page = component.createObject(pages, { visible: false, opacity: 0 });
            if (!page)
                return;
            page.width = Qt.binding(() => pages.width);
            page.height = Qt.binding(() => pages.height);
            host.swapTo(page, key, name);
        };
        if (component.status === Component.Loading) {
            const entry = { component: component, ready: null };
            entry.ready = () => {
                component.statusChanged.disconnect(entry.ready);
                host.waiting = host.waiting.filter((w) => w !== entry);
                make();
            };
            component.statusChanged.connect(entry.ready);
            waiting = waiting.concat([entry]);
        } else {
            make();
        }
    }

    function show() {
        const key = refreshRouterViewKey;
        if (key === "") {
            swapTo(null, "", "");
            return;
        }
        const kept = cache.cached(key);
        if (kept)
            swapTo(kept, key, Core.Router.name);
        else
            create(Core.Router.pageComponent, key, Core.Router.name);
    }

    function finishLeave() {
        if (leaving) {
            const old = leaving;
            leaving = null;
            old.visible = false;
            cache.leave(old);
        }
    }
    function finishEnter() {
        if (entering) {
            entering.opacity = 1;
            entering.x = 0;
            entering = null;
        }
    }

    function swapTo(page, key, name) {
        const old = cache.current;
        if (old === page)
            return;
        if (swap.running) {
            swap.stop();
            finishLeave();
            finishEnter();
        }
        if (page)
            cache.enter(key, name, page);
        leaving = old;
        entering = page;
        const kind = String(record.animation);
        const shift = kind === "opacitys" ? 0 : 20;
        const sign = kind === "slide-left" ? -1 : 1;
        outX.to = sign * shift;
        inX.from = -sign * shift;
        if (page) {
            page.x = inX.from;
            page.opacity = 0;
        }
        swap.start();
    }

    Item {
        id: pages
        anchors.fill: parent
    }

    // The old page leaves, then the new one enters, 0.3 s each.
    SequentialAnimation {
        id: swap
        ParallelAnimation {
            NumberAnimation { target: host.leaving; property: "opacity"; to: 0; duration: 300 }
            NumberAnimation { id: outX; target: host.leaving; property: "x"; duration: 300 }
        }
        ScriptAction {
            // Qt 6.4's qmllint reads a script block as a value, not as a script.
            // qmllint disable type
            script: {
                host.finishLeave();
                if (host.entering)
                    host.entering.visible = true;
            }
            // qmllint enable type
        }
        ParallelAnimation {
            NumberAnimation { target: host.entering; property: "opacity"; from: 0; to: 1; duration: 300 }
            NumberAnimation { id: inX; target: host.entering; property: "x"; to: 0; duration: 300 }
        }
        ScriptAction { script: host.finishEnter() }
    }
}
