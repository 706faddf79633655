// Browser tests of the sign-in road on the demo data: the administrator's start page with
// its chart, a wrong password, the account chooser of a subscriber user, and "Sair".
//   node inicio.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import {
  abre, abreNavegador, entra, errosDoConsole, eventos, executaTestes, iniciaAplicacao, livre, pressiona, seguraEvento,
  semRolagemLateral,
} from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador({ viewport: { width: 1366, height: 800 } });

const tests = [];
const test = (name, body) => tests.push({ name, body });

async function novaPagina() {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // no page of this road shows a browser alert
  return page;
}

test('an administrator signs in and reaches his start page with its figures and the chart drawn', async () => {
  const page = await novaPagina();
  await entra(page, app.base, 'admin', 'admin123');
  await page.waitForSelector('[data-vs-pagina="Inicio_Administrador"]', { state: 'attached' });
  assert.equal(await page.title(), 'Vendrasol | Início');

  assert.equal((await page.textContent('#LBLASSINANTES')).trim(),
    app.valor('SELECT COUNT(*) FROM ASSINANTES WHERE ASS_STATUS = 1'));
  const publicados = app.valor('SELECT COUNT(*) FROM NCM WHERE NCM_STATUS = 1');
  const total = app.valor('SELECT COUNT(*) FROM NCM');
  assert.equal((await page.textContent('#LBLNCMS')).replace(/\s+/g, ' ').trim(),
    `${publicados}(${Math.trunc((100 * publicados) / total)}%) de ${total} cadastrados`);
  assert.match(await page.textContent('#LBLUFS'), /^([A-Z]{2}, )*[A-Z]{2}$/);

  // The chart library drew one line chart on the canvas: this year and last year, twelve
  // months each, the counts of the consultation log.
  const grafico = await page.waitForFunction(() => {
    const instancias = Object.values(window.Chart?.instances ?? {});
    if (instancias.length !== 1) return null;
    const c = instancias[0];
    return { canvas: c.canvas.id, largura: c.width, tipo: c.config.type,
             series: c.data.datasets.map((d) => ({ rotulo: d.label, dados: d.data })) };
  });
  const desenho = await grafico.jsonValue();
  const ano = new Date().getFullYear();
  assert.equal(desenho.canvas, 'multipleLineChart');
  assert.equal(desenho.tipo, 'line');
  assert.ok(desenho.largura > 0);
  assert.deepEqual(desenho.series.map((s) => s.rotulo), [String(ano), String(ano - 1)]);
  const noAno = (y) => Number(app.valor(
    `SELECT COUNT(*) FROM LOGS_CONSULTAS WHERE LOG_DATAREGISTRO BETWEEN '${y}-01-01 00:00:00' AND '${y}-12-31 23:59:59'`));
  const soma = (dados) => dados.reduce((a, b) => a + b, 0);
  assert.equal(desenho.series[0].dados.length, 12);
  assert.equal(soma(desenho.series[0].dados), noAno(ano));
  assert.equal(soma(desenho.series[1].dados), noAno(ano - 1));
  assert.ok(soma(desenho.series[1].dados) > 0);

  // The header's drop-down holds the unread notifications.
  assert.equal((await page.textContent('#notifDropdown .notification')).trim(),
    app.valor('SELECT COUNT(*) FROM NOTIFICACOES WHERE NTF_STATUS = 0'));
  if (process.env.VS_E2E_CAPTURA) await page.screenshot({ path: process.env.VS_E2E_CAPTURA });
  await page.close();
});

test('a wrong password shows the message, marks no field and signs nobody in', async () => {
  app.valor("UPDATE USUARIOS SET USR_DATAULTIMOACESSO = '2000-01-01 00:00:00' WHERE USR_CODIGO = 1");
  const page = await novaPagina();
  await page.goto(`${app.base}/`);
  await page.fill('#EDTUSR_EMAIL', 'admin');
  await page.fill('#EDTUSR_SENHA', 'senha-errada');
  await livre(page);
  await page.click('#BTNACESSAR');
  await page.waitForSelector('[data-notify="container"]');
  assert.match(await page.textContent('[data-notify="container"]'), /Usuário e\/ou Senha inválido\(s\)!/);
  assert.match(await page.getAttribute('[data-notify="container"]', 'class'), /alert-danger/);
  assert.equal(await page.getAttribute('#EDTUSR_EMAIL', 'class'), 'form-control input-border-bottom');
  assert.equal(await page.getAttribute('#EDTUSR_SENHA', 'class'), 'form-control input-border-bottom');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTUSR_SENHA');
  assert.equal(await page.$('[data-vs-pagina]'), null);
  assert.equal(await page.isVisible('.vs-aguarde.vs-visivel'), false);
  assert.equal(app.valor('SELECT USR_DATAULTIMOACESSO FROM USUARIOS WHERE USR_CODIGO = 1'), '2000-01-01 00:00:00');
  await page.close();
});

// On a slow link "Acessar" is pressed again while the first press's check is on its way
// (the first press left the password, whose change went first and hid the wait overlay with
// its answer): one sign-in, one password check, one notice.
test('"Acessar" pressed twice is one password check and one notice', async () => {
  const page = await novaPagina();
  await page.goto(`${app.base}/`);
  const enviados = eventos(page);
  await page.fill('#EDTUSR_EMAIL', 'joao');
  await page.fill('#EDTUSR_SENHA', 'senha-errada');
  const segura = await seguraEvento(page, 'BTNACESSAR');
  await pressiona(page, '#BTNACESSAR');
  await segura.enviado;
  await page.waitForTimeout(500);
  await pressiona(page, '#BTNACESSAR');
  segura.solta();
  await page.waitForSelector('[data-notify="container"]');
  await livre(page);
  assert.deepEqual(enviados.filter((e) => e.startsWith('BTNACESSAR')), ['BTNACESSAR click']);
  assert.equal((await page.$$('[data-notify="container"]')).length, 1);
  await page.close();
});

test('an ID typed with blanks around it reaches the server with them and does not sign in', async () => {
  const page = await novaPagina();
  await page.goto(`${app.base}/`);
  assert.equal(await page.getAttribute('#EDTUSR_EMAIL', 'type'), 'text');
  await page.fill('#EDTUSR_EMAIL', ' admin ');
  await page.fill('#EDTUSR_SENHA', 'admin123');
  await livre(page);
  await page.click('#BTNACESSAR');
  await page.waitForSelector('[data-notify="container"]');
  assert.match(await page.textContent('[data-notify="container"]'), /Usuário e\/ou Senha inválido\(s\)!/);
  assert.equal(await page.inputValue('#EDTUSR_EMAIL'), ' admin ');
  assert.equal(await page.$('[data-vs-pagina]'), null);
  await page.close();
});

test('a notification shows its title and message as typed, mark-up and all', async () => {
  const page = await novaPagina();
  await entra(page, app.base, 'admin', 'admin123');
  await abre(page, 'Base_NCM');
  // A code that is not filed comes back in the editor's notification: a text from the
  // request, with what HTML and the plug-in's template filling would take for their own.
  // (No ";" in it: that ends the code in the key.)
  const codigo = "<b>&amp</b> {3} $' $&";
  await page.evaluate((chave) => window.SetaCrud('E', `${chave};NCM`), codigo);
  await page.waitForSelector('[data-notify="container"]');
  assert.equal(await page.textContent('[data-notify="container"] [data-notify="message"]'),
    `O NCM ${codigo} não está cadastrado.`);
  assert.equal(await page.$('[data-notify="container"] b'), null);

  await page.evaluate(() => window.jQuery.notify({ title: "<b>&amp;</b> {2} $'", message: '<i>m</i>' }, { type: 'info' }));
  await page.waitForSelector('[data-notify="container"].alert-info');
  assert.equal(await page.textContent('[data-notify="container"].alert-info [data-notify="title"]'), "<b>&amp;</b> {2} $'");
  assert.equal(await page.textContent('[data-notify="container"].alert-info [data-notify="message"]'), '<i>m</i>');
  await page.close();
});

// The chooser shows every column whole at 1366 and at 390 px, and the start page reached
// on the phone does not scroll sideways.
test('a subscriber user with several active accounts picks one in the chooser and reaches its start page',
  async () => {
    const page = await novaPagina();
    const erros = errosDoConsole(page);
    await page.goto(`${app.base}/`);
    await page.fill('#EDTUSR_EMAIL', 'maria');
    await page.fill('#EDTUSR_SENHA', 'maria123');
    await livre(page);
    await page.click('#BTNACESSAR');
    await page.waitForSelector('#ModalBuscaAssinante.show');
    const contas = await page.$$eval('#ModalBuscaAssinante tbody tr',
      (trs) => trs.map((tr) => tr.cells[0].textContent.trim()));
    assert.deepEqual(contas, ['HORIZONTE BEBIDAS', 'MARIA SOUZA CONSULTORIA', 'MERCADO SOUZA', 'SOUZA MATERIAIS']);
    for (const largura of [1366, 390]) {
      await page.setViewportSize({ width: largura, height: 800 });
      const cortes = await page.$eval('#ModalBuscaAssinante .modal-body', (corpo) => {
        const caixa = corpo.querySelector('.table-responsive');
        return [...corpo.querySelectorAll('tbody a')].filter((a) => a.scrollWidth > a.clientWidth)
          .map((a) => a.textContent).concat(caixa.scrollWidth > caixa.clientWidth ? ['the table scrolls'] : []);
      });
      assert.deepEqual(cortes, [], `${largura} px`);
    }

    await page.click('#ModalBuscaAssinante tbody tr:has-text("MERCADO SOUZA") a >> nth=0');
    await page.waitForSelector('[data-vs-pagina="Inicio_Assinante"]', { state: 'attached' });
    await semRolagemLateral(page, 'the start page at 390 px');
    assert.equal((await page.textContent('.vs-titulo-conta .vs-conta-nome')).trim(), '- MERCADO SOUZA');
    assert.equal((await page.textContent('.vs-titulo-conta .vs-conta-doc')).trim(), '38.349.667/0001-77');
    assert.match(await page.textContent('.sidebar'), /Notificações/);
    assert.deepEqual(erros, []);
    await page.close();
  });

test('"Sair" ends the session and returns to the sign-in page', async () => {
  const page = await novaPagina();
  await entra(page, app.base, 'joao', 'joao123');
  await page.waitForSelector('[data-vs-pagina="Inicio_Assinante"]', { state: 'attached' });
  const sessao = new URL(page.url()).pathname;
  await page.click('.sidebar a[href*="AbreMenu(\'Sair\')"]');
  await page.waitForSelector('#BTNACESSAR');
  assert.notEqual(new URL(page.url()).pathname, sessao);
  // The old session is gone: its address starts a new sign-in, not the start page.
  await page.goto(`${app.base}${sessao}`);
  await page.waitForSelector('#BTNACESSAR');
  assert.equal(await page.$('[data-vs-pagina]'), null);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
