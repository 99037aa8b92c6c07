import QtQuick

// Time-of-day chooser: every minute from "00:00" to "23:59" (1440 entries) as "HH:mm" text; typing
// narrows the list; clearable. Entries up to and including minute `disabledThrough` of the day are
// greyed out and cannot be chosen (-1: none). picked(text) reports the choice, "" when cleared.
KitSelect {
    id: root

    property string time: ""
    property int disabledThrough: -1

    signal timePicked(string time)

    implicitWidth: 100
    filterable: true
    clearable: true
    visibleEntries: 6
    value: time.length > 0 ? time : undefined
    model: {
        const entries = [];
        for (let m = 0; m < 24 * 60; ++m) {
            const h = Math.floor(m / 60), mm = m % 60;
            const text = (h < 10 ? "0" : "") + h + ":" + (mm < 10 ? "0" : "") + mm;
            entries.push({ label: text, value: text, minute: m });
        }
        return entries;
    }
    isDisabled: (entry) => root.disabledThrough >= 0 && entry.minute <= root.disabledThrough
    onPicked: (v) => root.timePicked(v === undefined ? "" : v)
}
