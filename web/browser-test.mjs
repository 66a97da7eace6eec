// The browser test of the web page: serves build/web/site on 127.0.0.1, drives the system's
// Chromium (headless, WebGL2 in software) through puppeteer-core, and checks what a player gets:
// the loading page gives way to the level menu, a press on the training level starts the battle,
// the tutorial's unit button and the place it points at take a warrior onto the field, nothing is
// reported as an error on the console, and progress saved in the page is there after a reload.
// The screenshots of the menu and of the battle are kept in the output folder.
//
//   node browser-test.mjs <site folder> <output folder>      (CHROMIUM=... for another browser)
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg || !outArg) {
    console.error("usage: node browser-test.mjs <site folder> <output folder>");
    process.exit(2);
}
const out = resolve(outArg);
mkdirSync(out, { recursive: true });

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch { /* next */ }
    }
    throw new Error("no Chromium on PATH; set CHROMIUM to the browser's path");
}

const failures = [];
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
}

const server = await serve(resolve(siteArg), 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "gatewarden-browser-"));
const args = [
    "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`,
];
// Chromium refuses to start as root with its sandbox on; nobody else needs it turned off.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                         defaultViewport: { width: 1280, height: 720, deviceScaleFactor: 1 } });
const consoleErrors = [];
let stage = "loading";
try {
    const page = await browser.newPage();
    page.on("console", (message) => {
        const text = message.text();
        // The game's own error lines come through stderr, which Emscripten writes as warnings.
        if (message.type() === "error" || /^error: /.test(text)) consoleErrors.push(text);
    });
    page.on("pageerror", (error) => consoleErrors.push(`[${stage}] ${error}\n${error.stack || ""}`));
    const state = () => page.evaluate(() => (typeof Module !== "undefined" && Module.calledRun && Module._gw_web_state)
        ? JSON.parse(UTF8ToString(Module._gw_web_state())) : { ready: false });
    async function waitFor(what, test, seconds) {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const s = await state();
            if (test(s)) return s;
            if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s)}`);
            await new Promise((r) => setTimeout(r, 100));
        }
    }
    async function frames(count) {
        await page.evaluate((n) => new Promise((done) => {
            let left = n;
            const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
            requestAnimationFrame(tick);
        }), count);
    }

    await page.goto(address);
    check(await page.$eval("#loading", (e) => e.textContent.includes("GATEWARDEN")), "the loading page shows before the game");
    let s = await waitFor("the level menu", (x) => x.ready && x.trainingButton, 120);
    check(!s.inBattle, "the game starts on the level menu");
    await frames(10);
    await page.screenshot({ path: join(out, "menu.png") });

    stage = "battle";
    await page.mouse.click(s.trainingButton[0], s.trainingButton[1]);
    s = await waitFor("the training battle", (x) => x.inBattle, 30);
    check(s.level === -1, `the training level's button starts the training battle (level ${s.level})`);
    s = await waitFor("the tutorial's unit button", (x) => x.archerButton, 60);
    const before = s.warriors;
    await page.mouse.click(s.archerButton[0], s.archerButton[1]);
    s = await waitFor("the tutorial's placement hint", (x) => x.placeHint, 30);
    await page.mouse.click(s.placeHint[0], s.placeHint[1]);
    s = await waitFor("the warrior on the field", (x) => x.warriors > before, 30);
    check(s.warriors > before, "a press where the tutorial points puts a warrior on the field");
    await frames(60);
    await page.screenshot({ path: join(out, "battle.png") });

    // The battle's frame work on this machine, for the report (not a pass or fail).
    const frameMs = await page.evaluate(() => new Promise((done) => {
        const work = [];
        const gaps = [];
        let last = performance.now();
        const tick = () => {
            const now = performance.now();
            gaps.push(now - last);
            last = now;
            work.push(JSON.parse(UTF8ToString(Module._gw_web_state())).frameMs);
            if (work.length < 240) requestAnimationFrame(tick);
            else done({ work, gaps });
        };
        requestAnimationFrame(tick);
    }));
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
    console.log(`frame work in the training battle: median ${median(frameMs.work).toFixed(2)} ms, ` +
                `mean ${mean(frameMs.work).toFixed(2)} ms; frame interval median ${median(frameMs.gaps).toFixed(2)} ms`);

    stage = "saving";
    // Progress: a won training level saved in the page, then the page loaded again.
    const written = page.evaluate(() => new Promise((done) => {
        Module.gwOnSaved = () => done(Array.from(FS.readFile("/save/gm.dat")));
        Module._gw_web_save_won_level(-1);
    }));
    const bytes = await Promise.race([written, new Promise((_, no) => setTimeout(() => no(new Error("no write-back to IndexedDB")), 10000))]);
    stage = "reloaded";
    await page.reload();
    s = await waitFor("the level menu after the reload", (x) => x.ready && x.trainingButton, 120);
    check(s.okLevel === 1 && s.maxLevel === 2, `the won training level is still there after a reload (completed ${s.okLevel}, unlocked ${s.maxLevel})`);
    const reread = await page.evaluate(() => Array.from(FS.readFile("/save/gm.dat")));
    check(JSON.stringify(reread) === JSON.stringify(bytes), "the saved file reads back byte for byte");
    await frames(10);
    await page.screenshot({ path: join(out, "menu-after-reload.png") });
} catch (error) {
    failures.push(String(error && error.stack || error));
    console.log(`FAIL ${error}`);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
check(consoleErrors.length === 0, `no errors on the console${consoleErrors.length ? ":\n  " + consoleErrors.join("\n  ") : ""}`);
console.log(`screenshots in ${out}`);
process.exit(failures.length ? 1 : 0);
