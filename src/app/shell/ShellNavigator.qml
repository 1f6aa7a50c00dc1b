import QtQuick
import QtQuick.Controls
import Orvanta

// Shows the router's stack of pages. On every change of the router's stack
// the pages that stayed are kept, the ones above them are popped and the new
// ones pushed, so a page keeps its state while it is on the stack.
StackView {
    id: stack
    objectName: "navigator"
    property QtObject router: AppShell.router

    function identityOf(page) {
        return page.page + "|" + page.key + "|" + JSON.stringify(page.arguments)
    }

    function sync() {
        const pages = router.pages
        let common = 0
        while (common < stack.depth && common < pages.length) {
            const shown = stack.get(common, StackView.DontLoad)
            if (!shown || shown.identity !== identityOf(pages[common])) break
            ++common
        }
        const operation = pages.length > stack.depth ? StackView.PushTransition : StackView.PopTransition
        if (common === 0) {
            const items = []
            for (let i = 0; i < pages.length; ++i)
                items.push({ item: hostComponent, properties: { routeInfo: pages[i], identity: identityOf(pages[i]) } })
            if (stack.depth === 0) {
                for (let j = 0; j < items.length; ++j)
                    stack.push(items[j].item, items[j].properties, StackView.Immediate)
            } else {
                stack.clear(StackView.Immediate)
                for (let k = 0; k < items.length; ++k)
                    stack.push(items[k].item, items[k].properties,
                               k === items.length - 1 ? StackView.ReplaceTransition : StackView.Immediate)
            }
            return
        }
        if (stack.depth > common) {
            stack.pop(stack.get(common - 1), common === pages.length ? operation : StackView.Immediate)
        }
        for (let i = common; i < pages.length; ++i) {
            stack.push(hostComponent, { routeInfo: pages[i], identity: identityOf(pages[i]) },
                       i === pages.length - 1 ? operation : StackView.Immediate)
        }
    }

    Component {
        id: hostComponent
        ShellPageHost {}
    }

    Connections {
        target: stack.router
        function onStackChanged() { stack.sync() }
    }

    Component.onCompleted: sync()
}
