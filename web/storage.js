// The page's save folder: mounted on the browser's IndexedDB before the game starts and filled
// from it, then written back after every save. The game saves as everywhere, to a temporary file
// renamed over gm.dat inside this folder; the rename is the moment the bytes are complete, so it
// is what starts the write-back. A browser without IndexedDB (or one that refuses it, as private
// windows may) leaves Module.gwSaveFolder empty: the game then plays and says progress is not kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    var folder = "/save";
    var syncing = false;
    var again = false;
    function writeBack() {
        if (syncing) { again = true; return; }
        syncing = true;
        FS.syncfs(false, function (error) {
            syncing = false;
            if (error) console.warn("storage: progress not written to the browser's storage: " + error);
            else if (Module.gwOnSaved) Module.gwOnSaved();
            if (again) { again = false; writeBack(); }
        });
    }
    if (typeof indexedDB === "undefined" || !indexedDB) {
        console.warn("storage: this browser has no IndexedDB; progress is not kept");
        return;
    }
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("gw-save-folder");
    FS.syncfs(true, function (error) {
        if (error) {
            console.warn("storage: the browser's storage cannot be read; progress is not kept: " + error);
        } else {
            Module.gwSaveFolder = folder;
            var rename = FS.rename;
            FS.rename = function (from, to) {
                rename.call(FS, from, to);
                if (to.indexOf(folder + "/") === 0) writeBack();
            };
        }
        removeRunDependency("gw-save-folder");
    });
});
