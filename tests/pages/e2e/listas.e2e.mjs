// Browser tests of the list pages on the demo data: the NCM list's search, state filter
// and red marks, the subscriber deletion after its confirmation, a list that the database
// cannot give, and the lists' layout on a phone and on a laptop.
//   node listas.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import {
  abre, abreNavegador, entra, errosDoConsole, executaTestes, iniciaAplicacao, semRolagemLateral,
} from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador();

const tests = [];
const test = (name, body) => tests.push({ name, body });

async function paginaDoAdministrador() {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // a browser alert here is a failure of its own
  await entra(page, app.base, 'admin', 'admin123');
  return page;
}

// The texts of the table's rows once its last request has been drawn.
async function linhas(page, tabela) {
  await page.waitForFunction((id) => {
    const processando = document.getElementById(`${id}_processing`);
    return processando && getComputedStyle(processando).display === 'none';
  }, tabela);
  return page.$$eval(`#${tabela} tbody tr`, (trs) => trs.map((tr) => tr.innerText.replace(/\s+/g, ' ').trim()));
}

async function pesquisa(page, tabela, texto) {
  await page.fill(`#${tabela}_filter input`, texto);
  await page.waitForFunction(([id, t]) => window.jQuery(`#${id}`).DataTable().search() === t, [tabela, texto]);
}

test('the NCM list searches, filters by a state and marks the NCMs without rules there', async () => {
  const page = await paginaDoAdministrador();
  await abre(page, 'Base_NCM');
  assert.ok((await linhas(page, 'tabNCM')).length > 1);

  await pesquisa(page, 'tabNCM', 'cerveja');
  await page.waitForFunction(() => document.querySelectorAll('#tabNCM tbody tr').length === 1);
  let [cerveja] = await linhas(page, 'tabNCM');
  assert.match(cerveja, /22030000/);
  assert.doesNotMatch(cerveja, /Sem tributação/);

  await page.selectOption('#EDTTIC_UF', { label: 'AC - Acre' });
  await page.waitForSelector('#tabNCM .badge-danger');
  [cerveja] = await linhas(page, 'tabNCM');
  assert.match(cerveja, /Publicado Sem tributação para AC/);
  const vermelho = await page.$eval('#tabNCM .badge-danger', (b) => getComputedStyle(b).color);
  assert.notEqual(vermelho, await page.$eval('#tabNCM .badge-success', (b) => getComputedStyle(b).color));

  await page.selectOption('#EDTTIC_UF', { label: 'SP - São Paulo' });
  await page.waitForSelector('#tabNCM .badge-danger', { state: 'detached' });
  [cerveja] = await linhas(page, 'tabNCM');
  assert.match(cerveja, /22030000/);

  // The state stays with the session: the list shows it again on return.
  await abre(page, 'Notificacoes');
  await abre(page, 'Base_NCM');
  assert.equal(await page.$eval('#EDTTIC_UF', (s) => s.options[s.selectedIndex].text), 'SP - São Paulo');
  await page.close();
});

test('a subscriber is deleted after "Sim" and stays after "Não"', async () => {
  const page = await paginaDoAdministrador();
  await abre(page, 'Assinantes');
  await pesquisa(page, 'tabAssinantes', 'Lima Moda');
  await page.waitForFunction(() => document.querySelectorAll('#tabAssinantes tbody tr').length === 1);
  assert.match((await linhas(page, 'tabAssinantes'))[0], /00008 .*LIMA MODA/);

  await page.click('#tabAssinantes button[data-original-title="Excluir"]');
  await page.waitForSelector('.sweet-alert.visible');
  assert.equal(await page.textContent('.sweet-alert p'), 'Deseja excluir o registro selecionado?');
  await page.click('.sweet-alert button.cancel');
  await page.waitForSelector('.sweet-alert', { state: 'hidden' });
  await page.waitForTimeout(300);
  assert.equal(app.valor('SELECT COUNT(*) FROM ASSINANTES WHERE ASS_CODIGO = 8'), '1');
  assert.match((await linhas(page, 'tabAssinantes'))[0], /LIMA MODA/);

  await page.click('#tabAssinantes button[data-original-title="Excluir"]');
  await page.waitForSelector('.sweet-alert.visible');
  await page.click('.sweet-alert button.confirm');
  await page.waitForFunction(() => document.querySelector('#tabAssinantes tbody td.dataTables_empty') !== null);
  assert.equal(app.valor('SELECT COUNT(*) FROM ASSINANTES WHERE ASS_CODIGO = 8'), '0');
  await page.close();
});

// A table that cannot be read (here: gone) gives the list no rows: the list must not
// pass for empty. Its body and its information line say that it was not loaded and why,
// the bell stays with a mark and says why it lists nothing, and the list comes back
// once the table does.
test('a list that the database cannot give says so, at 1366 and at 390 px, and the bell stays', async () => {
  const page = await paginaDoAdministrador();
  const erros = errosDoConsole(page);
  const falha = '#tabNCM td.vs-falha-lista';
  await abre(page, 'Base_NCM');
  assert.equal((await linhas(page, 'tabNCM')).length, 10);

  app.valor('RENAME TABLE NCM TO NCM_FORA, NOTIFICACOES TO NOTIFICACOES_FORA');
  try {
    await page.fill('#tabNCM_filter input', 'cerveja');
    await page.waitForSelector(falha);
    assert.deepEqual(await linhas(page, 'tabNCM'),
      ['Não foi possível carregar a lista. O banco de dados recusou a operação.']);
    assert.equal(await page.textContent('#tabNCM_info'), 'Lista não carregada');

    // A page drawn now, on a phone: the same on the subscriber list's card, and the bell.
    await page.setViewportSize({ width: 390, height: 844 });
    app.valor('RENAME TABLE ASSINANTES TO ASSINANTES_FORA');
    try {
      await abre(page, 'Assinantes');
      await page.waitForSelector('#tabAssinantes td.vs-falha-lista');
      assert.ok(await page.isVisible('#tabAssinantes td.vs-falha-lista'));
      assert.equal(await page.textContent('#tabAssinantes_info'), 'Lista não carregada');
    } finally {
      app.valor('RENAME TABLE ASSINANTES_FORA TO ASSINANTES');
    }
    assert.equal(await page.textContent('#notifDropdown .notification'), '!');
    await page.click('#notifDropdown');
    await page.waitForSelector('.notif-box .dropdown-title', { state: 'visible' });
    assert.equal(await page.textContent('.notif-box .dropdown-title'),
      'Não foi possível carregar as notificações. O banco de dados recusou a operação.');
    await semRolagemLateral(page, 'the subscriber list');
  } finally {
    app.valor('RENAME TABLE NCM_FORA TO NCM, NOTIFICACOES_FORA TO NOTIFICACOES');
  }

  await page.setViewportSize({ width: 1366, height: 768 });
  await abre(page, 'Base_NCM');
  assert.equal((await linhas(page, 'tabNCM')).length, 10);
  assert.equal(await page.textContent('#tabNCM_info'), 'Mostrando de 1 até 10 de 41 registros');
  assert.match(await page.textContent('#notifDropdown .notification'), /^\d+$/);
  assert.deepEqual(erros, []);
  await page.close();
});

// On a phone every row's buttons are in view with nothing to scroll sideways, and the bell's
// badge sits on the bell; on a laptop the subscriber list keeps documents, telephones and
// dates on one line. The start page scrolls sideways at neither width.
test('the lists fit a 390 px phone and a 1366 px laptop', async () => {
  const page = await paginaDoAdministrador();
  const erros = errosDoConsole(page);
  for (const largura of [1366, 390]) {
    await page.setViewportSize({ width: largura, height: 844 });
    await semRolagemLateral(page, `the start page at ${largura} px`);
  }
  for (const [pagina, tabela] of [['Base_NCM', 'tabNCM'], ['Assinantes', 'tabAssinantes']]) {
    await abre(page, pagina);
    await page.waitForSelector(`#${tabela} tbody button`);
    const fora = await page.$$eval(`#${tabela} tbody button`, (botoes) => botoes
      .map((b) => b.getBoundingClientRect())
      .filter((r) => r.left < 0 || r.right > window.innerWidth).length);
    assert.equal(fora, 0, `${tabela}: buttons outside the window`);
    const caixa = await page.$eval(`#${tabela}`, (t) => {
      const c = t.closest('.table-responsive');
      return [c.scrollWidth, c.clientWidth];
    });
    assert.ok(caixa[0] <= caixa[1], `${tabela}: scrolls sideways (${caixa})`);
  }
  const [sino, selo, foto] = await Promise.all(['#notifDropdown', '#notifDropdown .notification', '#userDropdown']
    .map((seletor) => page.$eval(seletor, (e) => e.getBoundingClientRect().toJSON())));
  assert.ok(selo.left < sino.right && selo.right > sino.left, 'the badge beside the bell');
  assert.ok(selo.right <= foto.left, 'the badge on the avatar');

  await page.setViewportSize({ width: 1366, height: 768 });
  await abre(page, 'Assinantes');
  await page.waitForSelector('#tabAssinantes tbody button');
  const quebradas = await page.$$eval('#tabAssinantes tbody td:is(:nth-child(2), :nth-child(5), :nth-child(6))',
    (celulas) => celulas.filter((td) => {
      // A text gives one rectangle per line it takes.
      const texto = document.createTreeWalker(td, NodeFilter.SHOW_TEXT).nextNode();
      const trecho = document.createRange();
      trecho.selectNodeContents(texto);
      return trecho.getClientRects().length > 1;
    }).map((td) => td.innerText));
  assert.deepEqual(quebradas, []);
  assert.deepEqual(erros, []);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
