// The browser build in a real headless Chromium (Debian's, driven through the DevTools
// protocol): it starts and draws, shows the daily prompt with its numbers, takes clicks from the
// menu into the tutorial, keeps the record across a reload, and draws the prompt as the desktop
// build does. Needs build/web (scripts/web-build.sh) and a desktop build for the reference
// picture (FOWLNET_DESKTOP, default build/release/fowlnet). Pictures go to build/web-test/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../serve.mjs";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const built = join(top, "build/web");
const pictures = join(top, "build/web-test");
const WIDTH = 1136;
const HEIGHT = 640;
// The prompt's frame and text: drawn from the same resources on both builds.
const PROMPT_BOX = { x: 300, y: 205, width: 540, height: 225 };
// The waits below count the game's frames; this bounds a game that stops drawing.
const LIMIT = { timeout: 10 * 60 * 1000 };

function findChromium() {
  if (process.env.FOWLNET_CHROMIUM) return process.env.FOWLNET_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return "/usr/bin/chromium";
}

let server;
let browser;
let address;

before(async () => {
  assert.ok(existsSync(join(built, "fowlnet.wasm")), "build/web is not built (scripts/web-build.sh)");
  mkdirSync(pictures, { recursive: true });
  server = await serve(built, 0);
  address = `http://127.0.0.1:${server.address().port}/`;
  // Playwright runs its own temporary profile and never downloads a browser here. The sandbox
  // stays on except for root, where Chromium refuses to start with it.
  browser = await chromium.launch({
    executablePath: findChromium(),
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function openGame(context, query = "") {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(address + query);
  page.problems = problems;
  return page;
}

const stateOf = (page) => page.evaluate(() => window.fowlnet.describe());
const framesOf = (page) => page.evaluate(() => window.fowlnet.frames);

// Waits (within the test's own frame budget, not a clock) until the state line matches.
async function waitForState(page, pattern, what, frames = 3000) {
  const start = await framesOf(page);
  let line = "";
  for (;;) {
    const error = await page.evaluate(() => window.fowlnet.error);
    assert.equal(error, "", `the page reported a failure while waiting for ${what}`);
    line = await stateOf(page);
    if (pattern.test(line)) return line;
    const now = await framesOf(page);
    assert.ok(now - start < frames, `no ${what} after ${frames} frames: ${line}`);
    await page.waitForTimeout(100);
  }
}

async function waitFrames(page, count) {
  const start = await framesOf(page);
  while ((await framesOf(page)) - start < count) await page.waitForTimeout(50);
}

// A click at a design point (origin bottom left); the page is at the design size.
async function tap(page, x, y) {
  await page.mouse.click(x, HEIGHT - y);
}

const goldOf = (line) => Number(/gold (\d+)/.exec(line)[1]);

// The desktop build's picture of the menu with the daily prompt, on a fresh record.
function desktopPicture(seconds) {
  const desktop = process.env.FOWLNET_DESKTOP || join(top, "build/release/fowlnet");
  assert.ok(existsSync(desktop), `no desktop build at ${desktop} (FOWLNET_DESKTOP)`);
  const data = mkdtempSync(join(tmpdir(), "fowlnet-web-ref-"));
  const file = join(pictures, "desktop-prompt.png");
  try {
    execFileSync(desktop, ["--headless", "--renderer", "cpu", "--lang", "en", "--mute", "--seconds", String(seconds),
      "--screenshot", file, "--data-dir", data], { stdio: "ignore", timeout: 120000 });
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  return readFileSync(file);
}

// Per-channel mean difference and the share of clearly different pixels in a box, between
// the canvas and a PNG of the same size.
function compareBox(page, png, box) {
  return page.evaluate(
    async ({ base64, box }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const scratch = new OffscreenCanvas(picture.width, picture.height);
      const context = scratch.getContext("2d");
      context.drawImage(picture, 0, 0);
      const want = context.getImageData(box.x, box.y, box.width, box.height).data;
      const have = document.getElementById("canvas").getContext("2d").getImageData(box.x, box.y, box.width, box.height).data;
      let sum = 0;
      let different = 0;
      for (let i = 0; i < want.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(want[i + c] - have[i + c]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 48) different++;
      }
      const pixels = want.length / 4;
      return { mean: sum / (pixels * 3), differentShare: different / pixels, size: [picture.width, picture.height] };
    },
    { base64: png.toString("base64"), box },
  );
}

test("the menu, the daily prompt, the tutorial's first steps, and the record kept across a reload", LIMIT, async () => {
  const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, locale: "en-US" });
  try {
    const page = await openGame(context);
    await waitForState(page, /scene menu/, "menu");
    const log = await page.evaluate(() => window.fowlnet.log.join("\n"));
    assert.match(log, /renderer: (cpu|opengles2)/, "the log names the renderer");
    // The prompt has popped up and settled; its numbers are drawn.
    await waitFrames(page, 240);
    await page.screenshot({ path: join(pictures, "menu-daily-prompt.png") });
    const fresh = await stateOf(page);
    assert.match(fresh, /tutorial pending/);

    // The same moment on the desktop: the prompt's box matches.
    const compared = await compareBox(page, desktopPicture(6), PROMPT_BOX);
    assert.deepEqual(compared.size, [WIDTH, HEIGHT]);
    assert.ok(compared.mean < 6 && compared.differentShare < 0.03,
      `the prompt differs from the desktop's: ${JSON.stringify(compared)}`);

    // Touched away (on the title, as a player would), then Start leads to the tutorial.
    await tap(page, 568, 422);
    await waitFrames(page, 60);
    const claimed = await stateOf(page);
    await tap(page, 568, 175);
    const tutorial = await waitForState(page, /scene tutorial.*tutorial step/, "tutorial");
    assert.match(tutorial, /tutorial done/, "Start marks the tutorial as seen");
    // Its first steps move on with a touch anywhere.
    for (let step = 0; step <= 3; step++) {
      await waitFrames(page, 40);
      await tap(page, 568, 320);
      await waitForState(page, new RegExp(`tutorial step ${step}\\b`), `tutorial step ${step}`);
    }
    await page.screenshot({ path: join(pictures, "tutorial.png") });

    // A reload is the page going away: its pagehide saves the record into IndexedDB.
    const gold = goldOf(claimed);
    await page.reload();
    const again = await waitForState(page, /scene menu/, "menu after the reload");
    assert.match(again, /tutorial done/, `the finished tutorial is remembered: ${again}`);
    assert.equal(goldOf(again), gold, `the gold is kept: ${again}`);
    // The same day: no second reward, so Start goes to the map choice, not the tutorial.
    await waitFrames(page, 150);
    await tap(page, 568, 175);
    await waitForState(page, /scene room/, "room selection after the reload");
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test("a fresh visitor's daily prompt carries its numbers", LIMIT, async () => {
  const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
  try {
    const page = await openGame(context, "?lang=en");
    const before = goldOf(await waitForState(page, /scene menu/, "menu"));
    await waitFrames(page, 240);
    // The reward is paid with the prompt: 100 gold on day 1.
    const after = goldOf(await stateOf(page));
    assert.equal(after - before, 100, "day 1 pays 100 gold");
  } finally {
    await context.close();
  }
});

// A configuration server on another origin of 127.0.0.1, with CORS as such a server must have.
async function configServer() {
  const { createServer } = await import("node:http");
  const sample = join(top, "examples/config");
  let origin = "";
  const server = createServer((request, response) => {
    const cors = { "Access-Control-Allow-Origin": "*" };
    const path = new URL(request.url, "http://x").pathname;
    if (path === "/doc.json") {
      const text = readFileSync(join(sample, "app/fowlnet/fowlnet.json"), "utf8").replaceAll("http://127.0.0.1:8000/", origin);
      response.writeHead(200, { ...cors, "Content-Type": "application/json" }).end(text);
    } else if (path.startsWith("/imgs/") && !path.includes("..") && existsSync(join(sample, path))) {
      response.writeHead(200, { ...cors, "Content-Type": "image/png" }).end(readFileSync(join(sample, path)));
    } else if (path === "/announced.json") {
      // Says it is over the document's 256 KiB cap before any of it is read.
      response.writeHead(200, { ...cors, "Content-Length": String(300 << 10) }).end(" ".repeat(300 << 10));
    } else if (path === "/endless.json") {
      // No length announced: the cap must stop it as it arrives.
      response.writeHead(200, cors);
      let sent = 0;
      const more = () => {
        while (sent < 4 << 20) {
          sent += 64 << 10;
          if (!response.write(" ".repeat(64 << 10))) return response.once("drain", more);
        }
        response.end();
      };
      response.on("error", () => {});
      more();
    } else if (path === "/silent.json") {
      // Takes the request and never answers.
    } else if (path === "/no-cors.json") {
      response.writeHead(200, { "Content-Type": "application/json" }).end("{}");
    } else {
      response.writeHead(404, cors).end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  origin = `http://127.0.0.1:${server.address().port}/`;
  return { server, origin };
}

async function logOf(page) {
  return page.evaluate(() => window.fowlnet.log.join("\n"));
}

async function waitForLog(page, pattern, what, frames = 1500) {
  const start = await framesOf(page);
  for (;;) {
    const log = await logOf(page);
    if (pattern.test(log)) return log;
    assert.ok((await framesOf(page)) - start < frames, `no ${what} after ${frames} frames:\n${log}`);
    await page.waitForTimeout(100);
  }
}

test("the remote configuration comes through the browser's fetch, within its size cap and time-out", LIMIT, async () => {
  const { server: config, origin } = await configServer();
  try {
    const cases = [
      { path: "announced.json", log: /configuration not loaded: response body larger than the limit of 262144 bytes/ },
      { path: "endless.json", log: /configuration not loaded: response body larger than the limit of 262144 bytes/ },
      { path: "no-cors.json", log: /configuration not loaded: .*fetch/i },
      { path: "silent.json", log: /configuration not loaded: no answer within 15 s/ },
    ];
    for (const c of cases) {
      const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
      try {
        const page = await openGame(context, `?config=${encodeURIComponent(origin + c.path)}`);
        await waitForState(page, /scene menu/, "menu");
        await waitForLog(page, c.log, `refusal of ${c.path}`);
      } finally {
        await context.close();
      }
    }
    // The sample document: its ad pictures are fetched and kept in the record's folder.
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    try {
      const page = await openGame(context, `?config=${encodeURIComponent(origin + "doc.json")}`);
      await waitForState(page, /scene menu/, "menu");
      await waitForLog(page, /图片下载完成.*full_acorn\.png/, "the ad pictures");
      const kept = await page.evaluate(() => Module.FS.readdir("/fowlnet/qm_ad_imgs").filter((n) => n.endsWith(".png")));
      assert.ok(kept.length >= 4, `pictures kept: ${kept}`);
      assert.doesNotMatch(await logOf(page), /configuration not loaded/);
      await waitFrames(page, 120);
      await page.screenshot({ path: join(pictures, "menu-house-ads.png") });
    } finally {
      await context.close();
    }
  } finally {
    config.closeAllConnections();
    config.close();
  }
});
