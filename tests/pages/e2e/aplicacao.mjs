// The whole application for the browser tests of the pages: a fresh database on the
// test server (VS_TEST_DB_HOST, _PORT, _USER, _PASSWORD) with the schema, the
// municipalities and the demo data, a config.ini in a temporary application folder, and
// the vendrasol server on a free port; the shared headless Chromium and test runner
// (tests/support/e2e).
// Helpers sign in and open pages the way the templates' scripts do.
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { executaTestes as executaTestesComuns, fechaNavegador } from '../../support/e2e/navegador.mjs';

export { abreNavegador } from '../../support/e2e/navegador.mjs';

function ambiente(nome) {
  const valor = process.env[nome];
  if (!valor) throw new Error(`${nome} is not set: the browser tests need a test server. Run them with ./test, which starts one, or start one by hand with eval "$(scripts/testdb.sh start DIR)" and then run ctest.`);
  return valor;
}

// Runs the mariadb client on the test server; its standard output.
function mariadb(argumentos, entrada = '') {
  const r = spawnSync('mariadb', ['--no-defaults', '--protocol=TCP', '-h', ambiente('VS_TEST_DB_HOST'),
    '-P', ambiente('VS_TEST_DB_PORT'), '-u', ambiente('VS_TEST_DB_USER'), ...argumentos],
  { input: entrada, env: { ...process.env, MYSQL_PWD: ambiente('VS_TEST_DB_PASSWORD') } });
  if (r.status !== 0) throw new Error(`mariadb failed: ${r.stderr}`);
  return r.stdout.toString();
}

// { vendrasol, criptografa, raiz }: the server, the password scrambler, the source tree.
export async function iniciaAplicacao({ vendrasol, criptografa, raiz }) {
  const banco = `vs_e2e_${process.pid}_${Date.now()}`;
  mariadb(['-e', `CREATE DATABASE \`${banco}\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci`]);
  mariadb([banco], readFileSync(join(raiz, 'sql/schema.sql')));
  mariadb([banco], readFileSync(join(raiz, 'sql/municipios.sql')));
  mariadb([banco], readFileSync(join(raiz, 'sql/demo.sql')));

  const pasta = mkdtempSync(join(tmpdir(), 'vs-app-'));
  mkdirSync(join(pasta, 'log'));
  const senha = spawnSync(criptografa, { input: ambiente('VS_TEST_DB_PASSWORD') }).stdout.toString().trim();
  writeFileSync(join(pasta, 'config.ini'), [
    '[LOCAL]', `database=${banco}`, `host=${ambiente('VS_TEST_DB_HOST')}`, `port=${ambiente('VS_TEST_DB_PORT')}`,
    `user=${ambiente('VS_TEST_DB_USER')}`, `password=${senha}`, '',
    '[SERVIDOR]', 'endereco=127.0.0.1', 'porta=0', '',
    '[LOG]', `arquivo=${join(pasta, 'log', 'Vendrasol.log')}`, ''].join('\n'));

  const servidor = spawn(vendrasol, [pasta, '--content', raiz], { cwd: pasta, stdio: ['ignore', 'pipe', 'inherit'] });
  const porta = await new Promise((resolve, reject) => {
    let saida = '';
    servidor.stdout.on('data', (parte) => {
      saida += parte;
      const achado = /serving on [^\s]*:(\d+)/.exec(saida);
      if (achado) resolve(Number(achado[1]));
    });
    servidor.on('exit', (codigo) => reject(new Error(`vendrasol exited with ${codigo}`)));
    setTimeout(() => reject(new Error('vendrasol did not start')), 20000);
  });

  // A test file that dies before encerra() still leaves nothing behind.
  let encerrada = false;
  const limpa = () => {
    encerrada = true;
    try { mariadb(['-e', `DROP DATABASE IF EXISTS \`${banco}\``]); } catch { /* the server may be gone */ }
    rmSync(pasta, { recursive: true, force: true, maxRetries: 5 });
  };
  process.on('exit', () => {
    if (encerrada) return;
    servidor.kill('SIGKILL');
    limpa();
  });

  return {
    base: `http://127.0.0.1:${porta}`,
    // One value of the database (first column of the first row), as text.
    valor: (select) => mariadb([banco, '-N', '-e', select]).trim(),
    log: () => { try { return readFileSync(join(pasta, 'log', 'Vendrasol.log'), 'utf8'); } catch { return ''; } },
    encerra: async () => {
      servidor.kill('SIGTERM');
      await new Promise((resolve) => { if (servidor.exitCode !== null) resolve(); else servidor.on('exit', resolve); });
      limpa();
    },
  };
}

// Waits until the page takes input again, as a user who sees the wait cursor does: it has
// loaded and no event is on its way (the client runtime refuses keys meanwhile, and holds
// a click until the page is free).
export async function livre(page) {
  await page.waitForFunction(() => document.readyState === 'complete' &&
    document.documentElement.style.cursor !== 'wait');
}

// Signs in on the sign-in page and waits for the start page.
export async function entra(page, base, id, senha) {
  await page.goto(`${base}/`);
  await page.fill('#EDTUSR_EMAIL', id);
  await page.fill('#EDTUSR_SENHA', senha);
  await livre(page);
  await page.click('#BTNACESSAR');
  await page.waitForSelector('[data-vs-pagina^="Inicio_"]', { state: 'attached' });
  await livre(page);
}

// Opens a page through the side menu's action and waits until it is drawn and takes input.
export async function abre(page, nome) {
  await page.waitForFunction(() => typeof window.AbreMenu === 'function');
  await page.evaluate((pagina) => window.AbreMenu(pagina), nome);
  await page.waitForSelector(`[data-vs-pagina="${nome}"]`, { state: 'attached' });
  await livre(page);
}

// Signs the administrator in on a new page of `navegador`, finds the NCM `codigo` on the NCM
// list by searching `busca`, and opens it in the NCM editor; the page.
export async function abreEditorNCM(navegador, app, busca, codigo) {
  const page = await navegador.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // a browser alert here is a failure of its own
  await entra(page, app.base, 'admin', 'admin123');
  await abre(page, 'Base_NCM');
  await page.fill('#tabNCM_filter input', busca);
  await page.waitForFunction((ncm) => {
    const linhas = document.querySelectorAll('#tabNCM tbody tr');
    return linhas.length === 1 && linhas[0].innerText.includes(ncm);
  }, codigo);
  await page.click('#tabNCM button[data-original-title="Editar"]');
  await page.waitForSelector('[data-vs-pagina="Base_NCM_Ed"]', { state: 'attached' });
  return page;
}

// Clicks once no event is on its way, as a user who sees the wait cursor does: so the test
// knows the order of what the page sends (a change event sent when the focus left an edit
// can still be on its way on a busy machine).
export async function clica(page, seletor) {
  await page.waitForFunction(() => document.documentElement.style.cursor === '');
  await page.click(seletor);
}

// Holds the page's next event (of the control `controle`, when named) on its way, as a slow
// link does: `enviado` resolves once the page has sent it, `solta()` lets it go on.
export async function seguraEvento(page, controle) {
  let solta;
  let chegou;
  const liberado = new Promise((resolve) => { solta = resolve; });
  const enviado = new Promise((resolve) => { chegou = resolve; });
  let usada = false;
  await page.route('**/event', async (route) => {
    if (usada || (controle && new URLSearchParams(route.request().postData()).get('vs_control') !== controle)) {
      await route.fallback();
      return;
    }
    usada = true;
    chegou();
    await liberado;
    await route.continue();
  });
  return { enviado, solta };
}

// The control and event of each event the page sends from now on ("BTNSALVAR click"; the
// list fills as they go).
export function eventos(page) {
  const enviados = [];
  page.on('request', (r) => {
    if (!r.url().endsWith('/event')) return;
    const campos = new URLSearchParams(r.postData());
    enviados.push(`${campos.get('vs_control')} ${campos.get('vs_event')}`);
  });
  return enviados;
}

// Brings what `seletor` names into view and presses its middle with the mouse, as a person
// does, even while the page waits for an answer (whatever lies on top there takes the press).
export async function pressiona(page, seletor) {
  await page.locator(seletor).scrollIntoViewIfNeeded();
  const caixa = await page.locator(seletor).boundingBox();
  await page.mouse.click(caixa.x + caixa.width / 2, caixa.y + caixa.height / 2);
}

// The errors the page writes to its console or throws from now on (the list fills as
// they come).
export function errosDoConsole(page) {
  const erros = [];
  page.on('pageerror', (erro) => erros.push(erro.message));
  page.on('console', (m) => { if (m.type() === 'error') erros.push(m.text()); });
  return erros;
}

// Waits until what `seletor` names (and what it holds) has ended its animations and
// transitions: a dialog sliding in, a notification coming.
export async function parado(page, seletor) {
  await page.$eval(seletor, (e) => Promise.all(e.getAnimations({ subtree: true }).map((a) => a.finished)));
}

// Fails when the page is wider than the window, that is, scrolls sideways. (What draws
// itself to the window's width, such as a chart, follows a resize a moment later.)
export async function semRolagemLateral(page, onde) {
  const cabe = () => document.documentElement.scrollWidth <= document.documentElement.clientWidth;
  await page.waitForFunction(cabe, null, { timeout: 3000 }).catch(() => {});
  const larguras = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
  if (larguras[0] > larguras[1]) throw new Error(`${onde} scrolls sideways (${larguras})`);
}

// Runs `testes` ({ name, body }) with the shared runner, then closes the browser and the
// application.
export async function executaTestes(testes, { app, navegador }) {
  await executaTestesComuns(testes, async () => {
    await fechaNavegador(navegador);
    await app.encerra();
  });
}
