// What every browser test file shares: Debian's Chromium, headless, on a throw-away
// profile, and a runner that goes through a file's tests one after another.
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
  return navegador;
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
    }
  }
  await encerra();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
