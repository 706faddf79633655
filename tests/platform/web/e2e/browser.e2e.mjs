// Browser tests of the web layer: the test forms in headless Chromium.
//   node browser.e2e.mjs <path of web_e2e_server>
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { abreNavegador, executaTestes, fechaNavegador } from '../../../support/e2e/navegador.mjs';

const server = spawn(process.argv[2], [], { stdio: ['pipe', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (chunk) => {
    out += chunk;
    const found = /PORT (\d+)/.exec(out);
    if (found) resolve(Number(found[1]));
  });
  server.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  setTimeout(() => reject(new Error('server did not start')), 15000);
});
const base = `http://127.0.0.1:${port}`;

const browser = await abreNavegador();

const tests = [];
const test = (name, body) => tests.push({ name, body });

async function openPage() {
  const page = await browser.newPage();
  const alerts = [];
  page.on('dialog', async (dialog) => { alerts.push(dialog.message()); await dialog.accept(); });
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.VS && document.readyState === 'complete');
  return { page, alerts };
}

test('a button changes controls, runs both script channels in order, sets the focus and alerts', async () => {
  const { page, alerts } = await openPage();
  await page.fill('#EDTNOME', 'Ana');
  await page.click('#BTNAPLICAR');  // the edit's change event goes first, then the click
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent !== 'inicial');
  assert.equal(await page.textContent('#LBLMSG'), 'Olá, Ana <b>');
  assert.equal(await page.inputValue('#EDTVALOR'), '3');
  assert.equal(await page.getAttribute('#EDTNOME', 'class'), 'form-control ok');
  assert.deepEqual(await page.evaluate(() => window.ordem), ['reply1', 'reply2', 'init1', 'init2']);
  assert.equal(await page.evaluate(() => window.clicado), true);  // the button's own browser script ran
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTVALOR');
  assert.deepEqual(alerts, ['Aviso!']);
  await page.close();
});

test('navigation inside an event draws the new form with its start-up script and focus', async () => {
  const { page } = await openPage();
  await page.click('#BTNIR');
  await page.waitForSelector('#segundo');
  assert.equal(await page.title(), 'Segundo');
  assert.deepEqual(await page.evaluate(() => window.ordem), ['depoisDeNavegar']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTCODIGO');
  await page.close();
});

await executaTestes(tests, async () => {
  await fechaNavegador(browser);
  server.stdin.end();
});
