// The movie side of the player widget: one Ruffle player element at a time, whose load
// outcome goes back to the widget over the web channel.
"use strict";
(function () {
    let bridge = null;
    let current = null;

    function report(id, kind, text) {
        if (bridge && current && current.id === id)
            bridge.report(id, kind, text);
    }

    function hideRuffleUi(root) {
        const style = document.createElement("style");
        style.textContent = window.orvanelHiddenUi;
        root.appendChild(style);
    }

    function unload() {
        if (!current)
            return;
        current.observer.disconnect();
        current.element.remove();
        current = null;
    }

    // Ruffle shows a failure only as a panic screen in its shadow root; that screen is
    // hidden, so its text is what the widget gets to tell why.
    function watchForPanic(id, root) {
        const observer = new MutationObserver(() => {
            const panic = root.getElementById("panic");
            if (!panic)
                return;
            observer.disconnect();
            const body = root.getElementById("panic-body");
            const reason = ((body && body.textContent) || panic.textContent || "").replace(/\s+/g, " ").trim();
            report(id, "failed", reason || "the Flash player stopped with an error");
        });
        observer.observe(root, { childList: true, subtree: true });
        return observer;
    }

    function afterTwoFrames(callback) {
        requestAnimationFrame(() => requestAnimationFrame(callback));
    }

    window.orvanel = {
        setBackground(color) {
            document.documentElement.style.background = color;
            document.body.style.background = color;
        },

        load(id, url, config) {
            unload();
            if (!url)
                return;
            const element = window.RufflePlayer.newest().createPlayer();
            const root = element.shadowRoot;
            hideRuffleUi(root);
            current = { id: id, element: element, observer: watchForPanic(id, root) };
            element.addEventListener("loadedmetadata", () => {
                const m = element.ruffle().metadata || {};
                report(id, "loaded", JSON.stringify({
                    width: m.width, height: m.height, frameRate: m.frameRate, frameCount: m.numFrames,
                    swfVersion: m.swfVersion, actionScript3: !!m.isActionScript3
                }));
                afterTwoFrames(() => report(id, "painted", ""));
            });
            document.getElementById("stage").appendChild(element);
            const options = Object.assign({ url: url }, config);
            element.ruffle().load(options).catch((error) => report(id, "failed", String(error)));
        },
    };

    new QWebChannel(qt.webChannelTransport, (channel) => {
        bridge = channel.objects.bridge;
        bridge.pageReady();
    });
})();
