// Runs in a wallpaper page before the page's own scripts and before the Flash runtime.
// The runtime takes settings from the page's <object>/<embed> parameters over its global
// ones, so the parameters are rewritten here: wmode in lower case (the runtime reads
// "Transparent" as opaque black) and the safety values forced. The page file is untouched.
"use strict";
(function () {
    const config = Object.freeze(JSON.parse(/*CONFIG*/));
    const hiddenUi = /*HIDDENUI*/;
    const forced = { allownetworking: "internal", allowscriptaccess: "never", allowfullscreen: "false" };

    // The pages name their movie by its absolute path. As a URL, a '#', '?' or '%' in that
    // path would cut it short or change it, so it becomes a properly encoded file URL.
    function fileUrl(path) {
        return "file://" + encodeURI(path).replace(/#/g, "%23").replace(/\?/g, "%3F");
    }

    function fixValue(name, value) {
        name = name.toLowerCase();
        if ((name === "movie" || name === "src" || name === "data") && value.startsWith("/"))
            return fileUrl(value);
        if (name === "wmode")
            return value.toLowerCase();
        if (Object.prototype.hasOwnProperty.call(forced, name))
            return forced[name];
        return null;
    }

    function fixAttributes(element) {
        for (const attribute of Array.from(element.attributes)) {
            const value = fixValue(attribute.name, attribute.value);
            if (value !== null && value !== attribute.value)
                element.setAttribute(attribute.name, value);
        }
    }

    function fixParam(param) {
        const value = fixValue(param.getAttribute("name") || "", param.getAttribute("value") || "");
        if (value !== null && value !== param.getAttribute("value"))
            param.setAttribute("value", value);
    }

    function hideRuffleUi(element) {
        const root = element.shadowRoot;
        if (!root || root.querySelector("style[data-orvanel]"))
            return;
        const style = document.createElement("style");
        style.setAttribute("data-orvanel", "");
        style.textContent = hiddenUi;
        root.appendChild(style);
    }

    function visit(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return;
        const tag = node.tagName;
        if (tag === "PARAM")
            fixParam(node);
        else if (tag === "OBJECT" || tag === "EMBED")
            fixAttributes(node);
        else if (tag.startsWith("RUFFLE-"))
            hideRuffleUi(node);
        for (const child of node.querySelectorAll("param, object, embed"))
            visit(child);
    }

    function visitAll() {
        if (document.documentElement)
            visit(document.documentElement);
    }

    // Registered before the runtime's own observer and ready-state handler, so every
    // element is fixed before the runtime looks at it.
    new MutationObserver((mutations) => {
        for (const mutation of mutations) {
            if (mutation.type === "attributes")
                visit(mutation.target);
            for (const node of mutation.addedNodes) {
                visit(node);
                if (node.nodeType === Node.ELEMENT_NODE)
                    for (const player of node.querySelectorAll("*"))
                        if (player.tagName.startsWith("RUFFLE-"))
                            hideRuffleUi(player);
            }
        }
    }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ["value", "wmode",
        "allownetworking", "allowscriptaccess", "allowfullscreen"] });
    document.addEventListener("readystatechange", visitAll);

    Object.defineProperty(window, "RufflePlayer", { value: { config: config }, writable: true, configurable: true });
})();
