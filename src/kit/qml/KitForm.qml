import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core

// A column of form rows. validate() checks every field below it that carries `rules` (fields
// show their own messages) and returns whether all passed; clearValidate() hides the messages.
// The rows are spaced so that a validation message fits under each field.
ColumnLayout {
    id: root

    property string size: Core.Palette.componentSize
    readonly property int rowGap: size === "large" ? 22 : 18

    spacing: rowGap

    function fields(item, found) {
        const list = found || [];
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i) {
            const kid = kids[i];
            if (kid.rules !== undefined && typeof kid.validate === "function")
                list.push(kid);
            else
                fields(kid, list);
        }
        return list;
    }

    function validate() {
        const all = fields(root);
        let ok = true;
        for (let i = 0; i < all.length; ++i) {
            if (all[i].visible && !all[i].validate())
                ok = false;
        }
        return ok;
    }

    function clearValidate() {
        const all = fields(root);
        for (let i = 0; i < all.length; ++i)
            all[i].clearValidate();
    }
}
