// The browser test of the web page: serves build/web/site on 127.0.0.1, drives the system's
// Chromium (headless, WebGL2 in software) through puppeteer-core, and checks what a player gets:
// the loading page gives way to the level menu, a press on the training level starts the battle,
// the tutorial's unit button and the place it points at take a warrior onto the field, nothing is
// reported as an error on the console, and progress saved in the page is there after a reload.
// Then the same on a phone's browser without storage or Web Audio, by finger taps. The
// screenshots of the menus and battles are kept in the output folder.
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
    // Frames as fast as the page can make them, so the frame interval below is the game's, not 60 Hz.
    "--disable-gpu-vsync", "--disable-frame-rate-limit",
    `--user-data-dir=${profile}`,
];
// Chromium refuses to start as root with its sandbox on; nobody else needs it turned off.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, defaultViewport: null });
const consoleErrors = [];
let stage = "loading";

// A page of the game with its console watched, and what the test reads off it.
async function openGame(context, viewport, prepare) {
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (prepare) await page.evaluateOnNewDocument(prepare);
    page.on("console", (message) => {
        const text = message.text();
        // The game's own error lines come through stderr, which Emscripten writes as warnings.
        if (message.type() === "error" || /^error: /.test(text)) consoleErrors.push(`[${stage}] ${text}`);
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
    return { page, state, waitFor, frames };
}

// The tutorial's first two presses, the unit button and the place its hand points at, put a
// warrior on the field; `press` is a mouse click or a finger's tap at a page point.
async function placeWhereTheTutorialPoints(game, press) {
    let s = await game.waitFor("the tutorial's unit button", (x) => x.archerButton, 60);
    const before = s.warriors;
    await press(s.archerButton);
    s = await game.waitFor("the tutorial's placement hint", (x) => x.placeHint, 30);
    await press(s.placeHint);
    s = await game.waitFor("the warrior on the field", (x) => x.warriors > before, 30);
    return s.warriors > before;
}

const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
try {
    const game = await openGame(browser, desktop);
    const { page } = game;
    const click = (point) => page.mouse.click(point[0], point[1]);
    check(await page.$eval("#loading", (e) => e.textContent.includes("GATEWARDEN")), "the loading page shows before the game");
    let s = await game.waitFor("the level menu", (x) => x.ready && x.trainingButton, 120);
    check(!s.inBattle, "the game starts on the level menu");
    check(s.notice === null, `a browser with storage shows no notice (${s.notice})`);
    const fullscreenShown = () => page.$eval("#fullscreen", (e) => getComputedStyle(e).display !== "none");
    check(await fullscreenShown(), "the page's fullscreen button shows with the level menu");
    await game.frames(10);
    await page.screenshot({ path: join(out, "menu.png") });

    stage = "battle";
    await click(s.trainingButton);
    s = await game.waitFor("the training battle", (x) => x.inBattle, 30);
    check(s.level === -1, `the training level's button starts the training battle (level ${s.level})`);
    check(!(await fullscreenShown()), "the fullscreen button leaves the battle's controls free");
    check(await placeWhereTheTutorialPoints(game, click), "a click where the tutorial points puts a warrior on the field");
    await game.frames(60);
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
    s = await game.waitFor("the level menu after the reload", (x) => x.ready && x.trainingButton, 120);
    check(s.okLevel === 1 && s.maxLevel === 2, `the won training level is still there after a reload (completed ${s.okLevel}, unlocked ${s.maxLevel})`);
    const reread = await page.evaluate(() => Array.from(FS.readFile("/save/gm.dat")));
    check(JSON.stringify(reread) === JSON.stringify(bytes), "the saved file reads back byte for byte");
    await game.frames(10);
    await page.screenshot({ path: join(out, "menu-after-reload.png") });
    await page.close();

    // A phone's browser that keeps no storage and has no Web Audio: the game still starts, says
    // that progress is not kept, plays silently and takes a finger's taps. Its canvas has twice
    // as many pixels as CSS pixels each way, as the phone's screen does.
    stage = "phone";
    const phoneContext = await browser.createBrowserContext();
    const phone = await openGame(phoneContext, { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
        () => {
            Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true });
            window.AudioContext = undefined;
            window.webkitAudioContext = undefined;
        });
    const tap = (point) => phone.page.touchscreen.tap(point[0], point[1]);
    s = await phone.waitFor("the level menu without storage", (x) => x.ready && x.trainingButton, 120);
    check(typeof s.notice === "string" && /progress is not kept/.test(s.notice), `a browser without storage says so (${s.notice})`);
    check(s.screen[0] === 1280 && s.screen[1] === 720, `the drawable follows the device pixel ratio (${s.screen})`);
    await phone.frames(10);
    await phone.page.screenshot({ path: join(out, "phone-menu.png") });
    await tap(s.trainingButton);
    s = await phone.waitFor("the training battle after a tap", (x) => x.inBattle, 30);
    check(s.level === -1, "a tap on the training level's button starts the battle, without Web Audio");
    check(await placeWhereTheTutorialPoints(phone, tap), "taps where the tutorial points put a warrior on the field");
    await phone.frames(30);
    await phone.page.screenshot({ path: join(out, "phone-battle.png") });
    await phoneContext.close();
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
