// What every browser test file shares: Debian's Chromium, headless, on a throw-away
// profile, and a runner that goes through a file's tests one after another. When a test
// fails, the runner prints what each page still open did last: the events it sent and
// their answers, its console, and the presses, clicks and focus changes in it (a click
// that went nowhere shows there).
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const perfis = new Map();

// The browser (a persistent context on a new profile folder); `opcoes` go to playwright.
export async function abreNavegador(opcoes = {}) {
  const perfil = mkdtempSync(join(tmpdir(), 'vs-e2e-'));
  const navegador = await chromium.launchPersistentContext(perfil, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    ...opcoes,
  });
  perfis.set(navegador, perfil);
  await navegador.addInitScript(anotaGestos);
  navegador.on('page', anotaEventos);
  navegador.pages().forEach(anotaEventos);
  return navegador;
}

// Runs in every page before its own scripts, so it sees each gesture first.
function anotaGestos() {
  window.vsDiario = [];
  const anota = (e) => {
    const alvo = e.target.id || e.target.tagName || 'document';
    window.vsDiario.push(`${Math.round(performance.now())} ${e.type} ${alvo}${e.isTrusted ? '' : ' (script)'}` +
      ` cursor=${document.documentElement.style.cursor || '-'}`);
    if (window.vsDiario.length > 60) window.vsDiario.shift();
  };
  ['mousedown', 'mouseup', 'click', 'focusin', 'change'].forEach((tipo) => document.addEventListener(tipo, anota, true));
}

const diarios = new WeakMap();  // page: the last lines of its events and console

function anotaEventos(page) {
  const diario = [];
  diarios.set(page, diario);
  const anota = (linha) => {
    diario.push(`${new Date().toISOString().slice(11, 23)} ${linha}`);
    if (diario.length > 40) diario.shift();
  };
  const evento = (request) => request.method() === 'POST' && request.url().endsWith('/event');
  page.on('request', (r) => {
    if (!evento(r)) return;
    const campos = new URLSearchParams(r.postData() ?? '');
    anota(`-> ${campos.get('vs_control')} ${campos.get('vs_event')} #${campos.get('vs_seq')}`);
  });
  page.on('response', async (r) => {
    if (evento(r.request())) anota(`<- ${r.status()} ${(await r.text().catch(() => '')).slice(0, 300)}`);
  });
  page.on('requestfailed', (r) => { if (evento(r)) anota(`-x ${r.failure()?.errorText}`); });
  page.on('console', (m) => anota(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => anota(`page error: ${e.message}`));
}

async function imprimeDiarios() {
  for (const navegador of perfis.keys()) {
    for (const page of navegador.pages()) {
      const gestos = await page.evaluate(() => window.vsDiario ?? []).catch(() => []);
      if (gestos.length === 0 && !diarios.get(page)?.length) continue;
      console.log(`# ${page.url()}\n# ${(diarios.get(page) ?? []).join('\n# ')}\n# ${gestos.join('\n# ')}`);
    }
  }
}

// Closes the browser and removes its profile folder.
export async function fechaNavegador(navegador) {
  await navegador.close();
  rmSync(perfis.get(navegador), { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  perfis.delete(navegador);
}

// Runs `testes` ({ name, body }) one after another, prints "ok - name" or "not ok - name"
// with the error, awaits `encerra` (closing what the file started), prints the counts and
// ends the process with the result.
export async function executaTestes(testes, encerra) {
  let passed = 0;
  let failed = 0;
  for (const { name, body } of testes) {
    try {
      await body();
      passed += 1;
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n${error.stack}`);
      await imprimeDiarios();
    }
  }
  await encerra();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
