// After the runtime has installed itself: its settings and its entry point stay ours.
"use strict";
(function () {
    const api = window.RufflePlayer;
    const config = api.config;
    Object.defineProperty(api, "config", { get: () => config, set: () => {}, configurable: false });
    Object.defineProperty(window, "RufflePlayer", { value: api, writable: false, configurable: false });
})();
